#pragma once
// The battery reading the monitor shows: charge, power source, cell and adapter figures.

#include <cstdint>
#include <optional>
#include <string>

namespace quillbay {

class JsonWriter;

struct BatteryStatus {
    double percent = 0;
    bool charging = false;
    bool plugged_in = false;
    bool fully_charged = false;
    std::optional<std::uint64_t> cycle_count;
    std::optional<double> health;                    // per cent of the design capacity
    std::optional<std::uint64_t> design_capacity;    // mAh
    std::optional<std::uint64_t> current_capacity;   // mAh the cell holds when full today
    std::optional<double> temperature;               // °C
    std::optional<std::uint64_t> minutes_remaining;  // to full while charging, else to empty
    std::optional<double> watts;                     // the cell's power, into it positive
    std::optional<double> voltage;                   // V
    std::optional<double> amperage;                  // A, into the cell positive
    std::optional<std::string> adapter_name;
    std::optional<double> adapter_watts;
    std::optional<double> power_in;      // W drawn from the adapter
    std::optional<double> system_load;   // W the machine draws
    std::optional<double> battery_flow;  // W into (+) or out of (−) the battery
    std::optional<double> adapter_loss;  // W lost in the adapter

    bool operator==(const BatteryStatus&) const = default;
};

void write_json(JsonWriter& w, const BatteryStatus& b);

}  // namespace quillbay
