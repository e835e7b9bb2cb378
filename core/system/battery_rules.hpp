#pragma once
// The battery reading from what the system reports: Windows' power status fields, or the
// power-supply attributes that Linux reports.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/power_supplies.hpp"
#include "core/system/battery_status.hpp"

namespace quillbay {

using platform::WindowsPowerStatus;

// Nothing when the machine has no battery or its state is unknown.
std::optional<BatteryStatus> battery_from_power_status(const WindowsPowerStatus& status);

// Nothing when no system battery is present. Figures the supplies do not report stay null.
std::optional<BatteryStatus> battery_from_power_supplies(
    const std::vector<platform::PowerSupply>& supplies);

// The reading from whichever form the system answered in.
std::optional<BatteryStatus> battery_from_power_sources(const platform::PowerSources& sources);

}  // namespace quillbay
