#pragma once
// The power-supply facility: every battery and adapter the system reports, as its attributes.

#include <map>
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

}  // namespace quillbay::platform
