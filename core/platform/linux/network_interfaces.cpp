/*
 * Lists the traffic counters of the interfaces that are up and not loopback. Names and counters
 * come from one read of /proc/net/dev, then each interface's own flags file decides whether it
 * stays.
 */
#include "core/platform/network_interfaces.hpp"

#include <net/if.h>

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform {

std::vector<InterfaceCounters> read_network_interfaces() {
    auto text = read_regular_file("/proc/net/dev", kKernelText);
    if (!text) return {};
    std::vector<InterfaceCounters> out;
    for (auto& counters : texts::parse_net_dev(*text)) {
        // An interface whose flags cannot be read is counted as not up.
        auto flags_text =
            read_regular_file("/sys/class/net/" + counters.name + "/flags", kKernelText);
        auto flags = flags_text ? texts::parse_interface_flags(*flags_text) : std::nullopt;
        // Flags of 0x1003 hold IFF_UP (0x1) without IFF_LOOPBACK (0x8) and stay; 0x49 holds both
        // and is skipped.
        if (!flags || !(*flags & IFF_UP) || (*flags & IFF_LOOPBACK)) continue;
        out.push_back(std::move(counters));
    }
    return out;
}

}  // namespace quillbay::platform
