// The mount table. Any user may mount a FUSE file system wherever they own a folder, so its
// fields are anyone's text. Whatever a line reads as must read the same again once written back
// the way the kernel writes it (blanks, tabs, newlines and backslashes as octal escapes).

#include <sys/sysmacros.h>

#include <string>

#include "core/platform/linux/texts/mountinfo.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

namespace {

std::string kernel_escaped(const std::string& field) {
    std::string out;
    for (char c : field) {
        switch (c) {
            case ' ':
                out += "\\040";
                break;
            case '\t':
                out += "\\011";
                break;
            case '\n':
                out += "\\012";
                break;
            case '\\':
                out += "\\134";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : platform::parse_mountinfo(fuzz::as_text(data, size))) {
        const std::string line =
            "36 35 " + std::to_string(major(entry.device)) + ":" +
            std::to_string(minor(entry.device)) + " " + kernel_escaped(entry.root) + " " +
            kernel_escaped(entry.mount_point) + " rw shared:1 - " + kernel_escaped(entry.fs_type) +
            " " + kernel_escaped(entry.source) + " rw\n";
        const auto again = platform::parse_mountinfo(line);
        fuzz::require(again.size() == 1 && again[0] == entry,
                      "a mount written back as the kernel writes it reads the same");
    }
    return 0;
}
