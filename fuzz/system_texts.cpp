// The kernel's machine-wide texts (/proc/stat, cpuinfo, loadavg, meminfo, net/dev, uptime, an
// interface's flags) and /etc/os-release. Each reader takes any text; one input goes to all of
// them, since they share their field helpers.

#include <cmath>

#include "core/platform/linux/texts/system_texts.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;
using namespace quillbay::platform::texts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::as_text(data, size);
    (void)parse_proc_stat_cpus(text);
    (void)parse_cpuinfo_brand(text);
    (void)parse_loadavg(text);
    (void)parse_meminfo(text);
    for (const auto& counters : parse_net_dev(text))
        fuzz::require(!counters.name.empty(), "an interface has a name");
    if (auto uptime = parse_uptime(text))
        fuzz::require(!(*uptime < 0), "an uptime is never negative");
    (void)parse_os_release_pretty_name(text);
    (void)parse_interface_flags(text);
    return 0;
}
