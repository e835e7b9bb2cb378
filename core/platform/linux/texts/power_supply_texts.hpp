#pragma once
// Reader of a power supply's uevent text.

#include <map>
#include <string>
#include <string_view>

namespace quillbay::platform::texts {

// "POWER_SUPPLY_ENERGY_NOW=123" becomes {"energy_now", "123"}; other lines are left out.
std::map<std::string, std::string> parse_power_supply_uevent(std::string_view text);

}  // namespace quillbay::platform::texts
