#include "core/system/battery_rules.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace quillbay {

std::optional<BatteryStatus> battery_from_power_status(const WindowsPowerStatus& status) {
    if (status.battery_life_percent == 255) return std::nullopt;
    if (status.battery_flag & 0x80) return std::nullopt;
    BatteryStatus b;
    b.percent = static_cast<double>(status.battery_life_percent);
    b.charging = (status.battery_flag & 8) != 0;
    b.plugged_in = status.ac_line_status == 1;
    b.fully_charged = !b.charging && b.percent >= 100;
    if (status.battery_life_time != 0xFFFFFFFF) b.minutes_remaining = status.battery_life_time / 60;
    return b;
}

namespace {

using Attributes = std::map<std::string, std::string>;

std::optional<std::string_view> text_of(const Attributes& a, const char* key) {
    auto it = a.find(key);
    if (it == a.end() || it->second.empty()) return std::nullopt;
    return std::string_view(it->second);
}

// A whole number attribute; garbage and absent ones are unknown.
std::optional<double> number_of(const Attributes& a, const char* key) {
    auto text = text_of(a, key);
    if (!text) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return static_cast<double>(v);
}

// A non-negative figure; the kernel writes 0 for some it cannot measure, which stays a value.
std::optional<double> positive_of(const Attributes& a, const char* key) {
    auto v = number_of(a, key);
    if (!v || *v < 0) return std::nullopt;
    return v;
}

bool is_type(const platform::PowerSupply& s, std::string_view type) {
    auto t = text_of(s.attributes, "type");
    return t && *t == type;
}

// A battery of the machine itself: not a mouse's or a headset's (scope "Device"), and present.
bool is_system_battery(const platform::PowerSupply& s) {
    if (!is_type(s, "Battery")) return false;
    if (auto scope = text_of(s.attributes, "scope"); scope && *scope == "Device") return false;
    if (auto present = number_of(s.attributes, "present"); present && *present == 0) return false;
    return true;
}

bool is_online_adapter(const platform::PowerSupply& s) {
    if (is_type(s, "Battery")) return false;
    if (auto scope = text_of(s.attributes, "scope"); scope && *scope == "Device") return false;
    auto online = number_of(s.attributes, "online");
    return online && *online > 0;
}

// Figures of one or more cells added up, in µWh and µW where the cell reports energy, or in µAh
// and µA where it reports charge, with the design voltage to turn charge into energy.
struct Cell {
    std::optional<double> now, full, design;        // µAh
    std::optional<double> energy_now, energy_full;  // µWh
    std::optional<double> voltage;                  // µV now
    std::optional<double> design_voltage;           // µV
    std::optional<double> current;                  // µA, magnitude
    std::optional<double> power;                    // µW, magnitude
};

Cell read_cell(const Attributes& a) {
    Cell c;
    c.voltage = positive_of(a, "voltage_now");
    c.design_voltage = positive_of(a, "voltage_min_design");
    if (!c.design_voltage || *c.design_voltage == 0)
        c.design_voltage = positive_of(a, "voltage_max_design");
    if (!c.design_voltage || *c.design_voltage == 0) c.design_voltage = c.voltage;
    if (c.design_voltage && *c.design_voltage == 0) c.design_voltage.reset();
    if (auto i = number_of(a, "current_now")) c.current = std::fabs(*i);
    if (auto p = number_of(a, "power_now")) c.power = std::fabs(*p);

    c.now = positive_of(a, "charge_now");
    c.full = positive_of(a, "charge_full");
    c.design = positive_of(a, "charge_full_design");
    c.energy_now = positive_of(a, "energy_now");
    c.energy_full = positive_of(a, "energy_full");
    // Energy figures become charge through the design voltage: µWh ÷ V = µAh.
    auto to_charge = [&](std::optional<double> energy) -> std::optional<double> {
        if (!energy || !c.design_voltage) return std::nullopt;
        return *energy / (*c.design_voltage / 1e6);
    };
    if (!c.now) c.now = to_charge(c.energy_now);
    if (!c.full) c.full = to_charge(c.energy_full);
    if (!c.design) c.design = to_charge(positive_of(a, "energy_full_design"));
    if (!c.energy_now && c.now && c.design_voltage) c.energy_now = *c.now * *c.design_voltage / 1e6;
    if (!c.energy_full && c.full && c.design_voltage)
        c.energy_full = *c.full * *c.design_voltage / 1e6;
    if (!c.power && c.current && c.voltage) c.power = *c.current * *c.voltage / 1e6;
    if (!c.current && c.power && c.voltage && *c.voltage > 0)
        c.current = *c.power / *c.voltage * 1e6;
    return c;
}

std::optional<double> add(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

std::optional<std::uint64_t> rounded(std::optional<double> v) {
    // A figure past what 64 bits hold comes of a driver's nonsense (a design voltage of 1 µV):
    // unknown, like a NaN, rather than whatever an out-of-range conversion makes of it.
    if (!v || !std::isfinite(*v) || *v < 0 || *v >= 0x1p64) return std::nullopt;
    return static_cast<std::uint64_t>(std::round(*v));
}

}  // namespace

std::optional<BatteryStatus> battery_from_power_supplies(
    const std::vector<platform::PowerSupply>& supplies) {
    std::vector<const platform::PowerSupply*> batteries;
    const platform::PowerSupply* adapter = nullptr;
    bool any_adapter_online = false;
    for (const auto& s : supplies) {
        if (is_system_battery(s))
            batteries.push_back(&s);
        else if (is_online_adapter(s)) {
            any_adapter_online = true;
            if (!adapter) adapter = &s;
        }
    }
    if (batteries.empty()) return std::nullopt;

    // Several cells (some laptops carry two) are read as one battery.
    Cell cell = read_cell(batteries.front()->attributes);
    std::optional<double> capacity = positive_of(batteries.front()->attributes, "capacity");
    std::string status(text_of(batteries.front()->attributes, "status").value_or(""));
    for (std::size_t i = 1; i < batteries.size(); ++i) {
        Cell more = read_cell(batteries[i]->attributes);
        cell.now = add(cell.now, more.now);
        cell.full = add(cell.full, more.full);
        cell.design = add(cell.design, more.design);
        cell.energy_now = add(cell.energy_now, more.energy_now);
        cell.energy_full = add(cell.energy_full, more.energy_full);
        cell.current = add(cell.current, more.current);
        cell.power = add(cell.power, more.power);
        capacity.reset();
        // Any cell charging or discharging says what the pack does.
        auto other = text_of(batteries[i]->attributes, "status").value_or("");
        if (other == "Charging" || (other == "Discharging" && status != "Charging"))
            status = std::string(other);
    }
    const auto& first = batteries.front()->attributes;

    BatteryStatus b;
    if (capacity)
        b.percent = std::min(100.0, *capacity);
    else if (cell.energy_now && cell.energy_full && *cell.energy_full > 0)
        b.percent = std::min(100.0, *cell.energy_now / *cell.energy_full * 100);
    else if (cell.now && cell.full && *cell.full > 0)
        b.percent = std::min(100.0, *cell.now / *cell.full * 100);

    b.charging = status == "Charging";
    const bool discharging = status == "Discharging";
    // A cell cannot charge without power, whatever the adapters say of themselves.
    b.plugged_in = any_adapter_online || b.charging;
    b.fully_charged = status == "Full" || (!b.charging && b.percent >= 100);

    if (auto cycles = number_of(first, "cycle_count");
        cycles && *cycles >= 0 && batteries.size() == 1)
        b.cycle_count = static_cast<std::uint64_t>(*cycles);
    if (cell.full && cell.design && *cell.design > 0) b.health = *cell.full / *cell.design * 100;
    b.design_capacity = rounded(cell.design ? std::optional(*cell.design / 1000) : std::nullopt);
    b.current_capacity = rounded(cell.full ? std::optional(*cell.full / 1000) : std::nullopt);
    if (auto temp = number_of(first, "temp")) b.temperature = *temp / 10;
    if (cell.voltage) b.voltage = *cell.voltage / 1e6;

    // Into the cell positive; a cell that neither charges nor discharges has no flow.
    const double sign = b.charging ? 1.0 : discharging ? -1.0 : 0.0;
    if (cell.power) b.watts = sign * (*cell.power / 1e6);
    if (cell.current) b.amperage = sign * (*cell.current / 1e6);
    if (b.watts && *b.watts == 0) b.watts = 0.0;  // no negative zero
    if (b.amperage && *b.amperage == 0) b.amperage = 0.0;

    // The time the system estimates, else charge and flow.
    if (b.charging) {
        if (auto s = positive_of(first, "time_to_full_now"); s && batteries.size() == 1)
            b.minutes_remaining = static_cast<std::uint64_t>(*s / 60);
        else if (cell.energy_full && cell.energy_now && cell.power && *cell.power > 0)
            b.minutes_remaining =
                rounded(std::max(0.0, *cell.energy_full - *cell.energy_now) / *cell.power * 60);
    } else if (discharging) {
        if (auto s = positive_of(first, "time_to_empty_now"); s && batteries.size() == 1)
            b.minutes_remaining = static_cast<std::uint64_t>(*s / 60);
        else if (cell.energy_now && cell.power && *cell.power > 0)
            b.minutes_remaining = rounded(*cell.energy_now / *cell.power * 60);
    }

    // The power split: on the battery the cell feeds the whole machine; on an adapter that
    // reports its own power, the machine draws what the adapter gives less what the cell takes.
    if (adapter) {
        auto model = text_of(adapter->attributes, "model_name");
        b.adapter_name = model ? std::string(*model) : adapter->name;
        auto v = positive_of(adapter->attributes, "voltage_now");
        auto i = positive_of(adapter->attributes, "current_now");
        std::optional<double> in = positive_of(adapter->attributes, "power_now");
        if (in)
            in = *in / 1e6;
        else if (v && i)
            in = *v / 1e6 * (*i / 1e6);
        auto max_v = positive_of(adapter->attributes, "voltage_max");
        auto max_i = positive_of(adapter->attributes, "current_max");
        if (max_v && max_i && *max_v > 0 && *max_i > 0)
            b.adapter_watts = *max_v / 1e6 * (*max_i / 1e6);
        if (in && *in > 0) b.power_in = in;
    }
    b.battery_flow = b.watts;
    if (!b.plugged_in && b.watts) {
        b.power_in = 0.0;
        b.system_load = 0.0 - *b.watts;
    } else if (b.power_in && b.watts) {
        b.system_load = std::max(0.0, *b.power_in - *b.watts);
    }
    return b;
}

std::optional<BatteryStatus> battery_from_power_sources(const platform::PowerSources& sources) {
    if (sources.power_status) return battery_from_power_status(*sources.power_status);
    return battery_from_power_supplies(sources.supplies);
}

}  // namespace quillbay
