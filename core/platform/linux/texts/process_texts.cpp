#include "core/platform/linux/texts/process_texts.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform::texts {

std::optional<ProcessStat> parse_process_stat(std::string_view text) {
    auto open = text.find('(');
    auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    auto pid = to_u64(trim(text.substr(0, open)));
    if (!pid || *pid > 0xFFFFFFFFu) return std::nullopt;
    // Fields after the name, counting from the state (the line's third field).
    auto rest = split_blanks(trim(text.substr(close + 1)));
    constexpr std::size_t utime = 11, stime = 12, starttime = 19, rss = 21;
    if (rest.size() <= rss) return std::nullopt;
    auto u = to_u64(rest[utime]);
    auto s = to_u64(rest[stime]);
    auto start = to_u64(rest[starttime]);
    auto pages = to_i64(rest[rss]);
    if (!u || !s || !start || !pages) return std::nullopt;
    ProcessStat st;
    st.pid = static_cast<std::uint32_t>(*pid);
    st.name = std::string(text.substr(open + 1, close - open - 1));
    st.cpu_ticks = *u + *s;
    st.start_ticks = *start;
    st.rss_pages = *pages > 0 ? static_cast<std::uint64_t>(*pages) : 0;
    return st;
}

ProcessStatus parse_process_status(std::string_view text) {
    ProcessStatus out;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto key = line.substr(0, colon);
        auto fields = split_blanks(line.substr(colon + 1));
        if (fields.empty()) return;
        if (key == "Uid") {
            auto uid = to_u64(fields[0]);
            if (uid && *uid <= 0xFFFFFFFFu) out.real_uid = static_cast<std::uint32_t>(*uid);
        } else if (key == "VmRSS") {
            auto kb = to_u64(fields[0]);
            if (kb) out.rss_bytes = *kb * 1024;
        }
    });
    return out;
}

std::optional<ProcessIo> parse_process_io(std::string_view text) {
    std::optional<std::uint64_t> rchar, wchar;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto key = line.substr(0, colon);
        auto value = to_u64(trim(line.substr(colon + 1)));
        if (key == "rchar")
            rchar = value;
        else if (key == "wchar")
            wchar = value;
    });
    if (!rchar || !wchar) return std::nullopt;
    return ProcessIo{*rchar, *wchar};
}

}  // namespace quillbay::platform::texts
