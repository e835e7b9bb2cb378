#pragma once
// The power-supply facility: every battery and adapter the system reports, as its attributes
// (Linux), or the system's power status (Windows).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

// One supply: its folder name and its attributes in lower case without any prefix
// ("type", "status", "online", "energy_now"...), values as the system writes them.
struct PowerSupply {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// The supplies below `root` (the system's power-supply class folder unless given). A supply
// whose files cannot be read is left out.
std::vector<PowerSupply> read_power_supplies(const std::string& root = "/sys/class/power_supply");

// The fields of Windows' system power status that the battery reading uses.
struct WindowsPowerStatus {
    std::uint8_t ac_line_status = 255;
    std::uint8_t battery_flag = 255;
    std::uint8_t battery_life_percent = 255;
    std::uint32_t battery_life_time = 0xFFFFFFFF;  // seconds
};

// What the system says about its power, in the form it says it: Linux lists its supplies (below
// `supply_root`), Windows answers one power status (none when the call fails).
struct PowerSources {
    std::vector<PowerSupply> supplies;
    std::optional<WindowsPowerStatus> power_status;
};

PowerSources read_power_sources(const std::string& supply_root = "/sys/class/power_supply");

}  // namespace quillbay::platform
