// Power supplies: each supply's uevent text (supplies apart by a blank line, the way a machine
// with a battery and an adapter lists two), then the battery reading made from them, written as
// the monitor answers it: a charge of 0 to 100 %, and an answer that is JSON. (Watching the
// processor's invalid-operation flag was tried: it finds out-of-range conversions, but also
// flags the compiler's own way of turning a double of 2^63 or more into an unsigned count.)

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bridge/json_writer.hpp"
#include "core/platform/linux/texts/power_supply_texts.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/battery_status.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::as_text(data, size);
    std::vector<platform::PowerSupply> supplies;
    while (!text.empty()) {
        const auto gap = text.find("\n\n");
        const auto one = text.substr(0, gap);
        supplies.push_back(platform::PowerSupply{"PS" + std::to_string(supplies.size()),
                                                 platform::texts::parse_power_supply_uevent(one)});
        if (gap == std::string_view::npos) break;
        text.remove_prefix(gap + 2);
    }

    const auto battery = battery_from_power_supplies(supplies);
    if (!battery) return 0;
    fuzz::require(battery->percent >= 0 && battery->percent <= 100, "a charge is 0 to 100 %");
    JsonWriter w;
    write_json(w, *battery);
    fuzz::require(nlohmann::json::accept(w.str()), "the battery answer is JSON");
    return 0;
}
