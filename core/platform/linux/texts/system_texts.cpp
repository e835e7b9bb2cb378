/*
 * Reads machine-wide system texts and an interface's flags into plain records and figures. The
 * readers that work by line pass a lambda to for_each_line and gather results in captured
 * variables; a `return` inside the lambda gives up that line alone, not the whole text. The load,
 * uptime and flags readers answer nothing when a figure they need does not parse.
 */
#include "core/platform/linux/texts/system_texts.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform::texts {

std::vector<CpuTimes> parse_proc_stat_cpus(std::string_view text) {
    std::vector<CpuTimes> out;
    for_each_line(text, [&](std::string_view line) {
        // "cpu" alone is the machine-wide sum; "cpuN" is one logical processor.
        if (line.size() < 4 || !line.starts_with("cpu") || line[3] < '0' || line[3] > '9') return;
        auto fields = split_blanks(line);
        // The label and the first four counters are required; later columns that the line lacks
        // stay 0.
        if (fields.size() < 5) return;
        // user nice system idle iowait irq softirq steal; guest time is already inside user/nice.
        std::uint64_t v[8] = {};
        std::size_t n = std::min<std::size_t>(fields.size() - 1, 8);
        for (std::size_t i = 0; i < n; ++i) {
            auto x = to_u64(fields[i + 1]);
            if (!x) return;
            v[i] = *x;
        }
        CpuTimes t;
        // Idle (v[3]) and iowait (v[4]) count towards the total but not as busy: "cpu0 10 0 5 80
        // 5" gives busy 15 and total 100.
        t.busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
        t.total = t.busy + v[3] + v[4];
        // A line left out shifts the following ones up, so an entry's index matches the N of
        // "cpuN" only when no line was skipped or absent.
        out.push_back(t);
    });
    return out;
}

std::string parse_cpuinfo_brand(std::string_view text) {
    std::string brand;
    bool found = false;
    for_each_line(text, [&](std::string_view line) {
        // The visitor cannot stop for_each_line, so this flag makes the remaining lines pass
        // without work. The first match counts even when its value is empty.
        if (found) return;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        if (trim(line.substr(0, colon)) != "model name") return;
        brand = std::string(trim(line.substr(colon + 1)));
        found = true;
    });
    return brand;
}

std::optional<LoadAverage> parse_loadavg(std::string_view text) {
    auto fields = split_blanks(trim(text));
    if (fields.size() < 3) return std::nullopt;
    LoadAverage out{};
    for (std::size_t i = 0; i < 3; ++i) {
        // One unreadable figure among the three refuses the whole answer, so a caller never gets a
        // partly filled average. Fields after the third are ignored.
        auto v = to_double(fields[i]);
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

MemoryReading parse_meminfo(std::string_view text) {
    MemoryReading m;
    std::optional<std::uint64_t> available, free;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto key = line.substr(0, colon);
        auto fields = split_blanks(line.substr(colon + 1));
        if (fields.empty()) return;
        auto value = to_u64(fields[0]);
        if (!value) return;
        // Figures are in kibibytes whenever a unit is written.
        std::uint64_t bytes = fields.size() > 1 && fields[1] == "kB" ? *value * 1024 : *value;
        if (key == "MemTotal")
            m.total = bytes;
        else if (key == "MemAvailable")
            available = bytes;
        else if (key == "MemFree")
            free = bytes;
        else if (key == "SwapTotal")
            m.swap_total = bytes;
        else if (key == "SwapFree")
            m.swap_free = bytes;
    });
    // Kernels before 3.14 have no estimate of available memory; free memory is the safe floor.
    m.available = available.value_or(free.value_or(0));
    return m;
}

std::vector<InterfaceCounters> parse_net_dev(std::string_view text) {
    std::vector<InterfaceCounters> out;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto name = trim(line.substr(0, colon));
        // The table's headings separate their columns with bars, so a name that holds one is not
        // an interface.
        if (name.empty() || name.find('|') != std::string_view::npos) return;
        auto fields = split_blanks(line.substr(colon + 1));
        // Eight receive columns come first, so received bytes are column 0 and sent bytes column
        // 8; nine fields are the least that reach both.
        if (fields.size() < 9) return;
        auto rx = to_u64(fields[0]);
        auto tx = to_u64(fields[8]);
        if (!rx || !tx) return;
        out.push_back({std::string(name), *rx, *tx});
    });
    return out;
}

std::optional<double> parse_uptime(std::string_view text) {
    auto fields = split_blanks(trim(text));
    if (fields.empty()) return std::nullopt;
    auto v = to_double(fields[0]);
    if (!v || *v < 0) return std::nullopt;
    return v;
}

std::string parse_os_release_pretty_name(std::string_view text) {
    std::string name;
    for_each_line(text, [&](std::string_view line) {
        line = trim(line);
        if (!line.starts_with("PRETTY_NAME=")) return;
        auto value = line.substr(12);
        // Quotes come off only as a matching pair. The size test keeps a lone quote from counting
        // as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Shell quoting: a backslash keeps the next character as it is.
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A backslash at the very end has no next character and is kept itself.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            out.push_back(value[i]);
        }
        // Nothing ends the search here, so the last matching line decides.
        name = out;
    });
    return name;
}

std::optional<unsigned> parse_interface_flags(std::string_view text) {
    text = trim(text);
    // std::from_chars does not accept a "0x" prefix in base 16, so it has to go first: "0x1003" is
    // read as "1003" and gives 4099.
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    unsigned v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // Leftover characters or a value too large for `unsigned` refuse the text.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace quillbay::platform::texts
