/*
 * Collects the host's name, system title, kernel release and architecture, each from its own
 * source, so one that fails leaves the rest filled in.
 */
#include "core/platform/host.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform {
namespace {

// Fixed when the program is built, so it can differ from the running kernel's answer: a 32-bit x86
// build says "x86" even on an x86_64 kernel.
std::string build_architecture() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "x86";
#elif defined(__arm__)
    return "arm";
#elif defined(__riscv)
    return "riscv64";
#else
    return "unknown";
#endif
}

}  // namespace

HostFacts read_host_facts() {
    HostFacts facts;
    // The zero fill and the byte held back from the call keep the name NUL-terminated even if it
    // is cut short.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0) facts.name = host;
    // /etc/os-release is normally a link to the one under /usr/lib.
    constexpr ReadRule kRelease{.max_bytes = 64u << 10, .follow_link = true};
    auto release = read_regular_file("/etc/os-release", kRelease);
    // Tried only when the first file cannot be read, not when its text lacks a name.
    if (!release) release = read_regular_file("/usr/lib/os-release", kRelease);
    if (release) facts.os = texts::parse_os_release_pretty_name(*release);
    struct utsname u {};
    if (::uname(&u) == 0) {
        facts.kernel = u.release;
        facts.arch = u.machine;
    }
    if (facts.arch.empty()) facts.arch = build_architecture();
    return facts;
}

}  // namespace quillbay::platform
