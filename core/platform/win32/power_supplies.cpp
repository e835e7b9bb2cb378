// Windows reports its power as one system power status, not as supplies.

#include "core/platform/power_supplies.hpp"

#include <windows.h>

namespace quillbay::platform {

std::vector<PowerSupply> read_power_supplies(const std::string&) {
    return {};
}

PowerSources read_power_sources(const std::string&) {
    PowerSources sources;
    SYSTEM_POWER_STATUS status{};
    if (::GetSystemPowerStatus(&status))
        sources.power_status =
            WindowsPowerStatus{status.ACLineStatus, status.BatteryFlag, status.BatteryLifePercent,
                               static_cast<std::uint32_t>(status.BatteryLifeTime)};
    return sources;
}

}  // namespace quillbay::platform
