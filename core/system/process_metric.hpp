#pragma once
// One row of the per-process network and energy tables.

#include <cstdint>
#include <string>
#include <vector>

namespace quillbay {

class JsonWriter;

struct ProcessMetric {
    std::uint32_t pid = 0;
    std::string name;
    double value = 0;  // the energy share; 0 in traffic rows
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
    std::uint64_t rx_rate = 0;
    std::uint64_t tx_rate = 0;

    bool operator==(const ProcessMetric&) const = default;
};

void write_json(JsonWriter& w, const ProcessMetric& m);
void write_json(JsonWriter& w, const std::vector<ProcessMetric>& rows);

}  // namespace quillbay
