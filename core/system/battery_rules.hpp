#pragma once
// The battery reading from what the system reports: Windows' power status fields, or the
// power-supply attributes that Linux reports.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/power_supplies.hpp"
#include "core/system/battery_status.hpp"

namespace quillbay {

// The fields of Windows' system power status that the reading uses.
struct WindowsPowerStatus {
    std::uint8_t ac_line_status = 255;
    std::uint8_t battery_flag = 255;
    std::uint8_t battery_life_percent = 255;
    std::uint32_t battery_life_time = 0xFFFFFFFF;  // seconds
};

// Nothing when the machine has no battery or its state is unknown.
std::optional<BatteryStatus> battery_from_power_status(const WindowsPowerStatus& status);

// Nothing when no system battery is present. Figures the supplies do not report stay null.
std::optional<BatteryStatus> battery_from_power_supplies(
    const std::vector<platform::PowerSupply>& supplies);

}  // namespace quillbay
