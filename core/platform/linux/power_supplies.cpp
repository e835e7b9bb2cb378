/*
 * Collects the attributes of each power supply that has an entry under a root folder. Entry names
 * are gathered and sorted first, then each supply is read from its uevent file or, failing that,
 * from single attribute files.
 */
#include "core/platform/power_supplies.hpp"

#include <dirent.h>

#include <algorithm>

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/power_supply_texts.hpp"
#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

// Attributes read one file at a time where a supply has no uevent file.
constexpr const char* kAttributeFiles[] = {
    "type",
    "status",
    "online",
    "present",
    "scope",
    "capacity",
    "cycle_count",
    "energy_now",
    "energy_full",
    "energy_full_design",
    "charge_now",
    "charge_full",
    "charge_full_design",
    "voltage_now",
    "voltage_min_design",
    "voltage_max_design",
    "current_now",
    "power_now",
    "temp",
    "time_to_empty_now",
    "time_to_full_now",
    "model_name",
    "manufacturer",
};

}  // namespace

std::vector<PowerSupply> read_power_supplies(const std::string& root) {
    std::vector<PowerSupply> out;
    DIR* dir = ::opendir(root.c_str());
    // A root that cannot be opened looks the same as a machine without supplies.
    if (!dir) return out;
    std::vector<std::string> names;
    while (auto* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes keeps results steady between reads, though
    // "BAT10" comes before "BAT2".
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string folder = root + "/" + name;
        PowerSupply supply{name, {}};
        // A uevent file that can be read settles the matter: the single files are not tried even
        // if it yields no attributes.
        if (auto uevent = read_regular_file(folder + "/uevent", kKernelText)) {
            supply.attributes = texts::parse_power_supply_uevent(*uevent);
        } else {
            for (const char* file : kAttributeFiles) {
                // The file name becomes the key, and files that cannot be read leave no key rather
                // than an empty value.
                if (auto value = read_regular_file(folder + "/" + file, kKernelText))
                    supply.attributes[file] = std::string(texts::trim(*value));
            }
        }
        // An entry that gave no attributes is left out.
        if (!supply.attributes.empty()) out.push_back(std::move(supply));
    }
    return out;
}

PowerSources read_power_sources(const std::string& supply_root) {
    return PowerSources{read_power_supplies(supply_root), std::nullopt};
}

}  // namespace quillbay::platform
