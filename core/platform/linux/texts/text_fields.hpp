/*
 * Cuts texts into lines and fields and converts fields to numbers. A typical reader takes lines
 * from for_each_line, narrows them with trim or split_blanks and passes the pieces to a converter.
 * The pieces are views into the caller's text, so that text must outlive them.
 */
#pragma once
// Small helpers shared by the readers of the kernel's texts.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillbay::platform::texts {

inline std::string_view trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole field as an unsigned number; nothing for anything else.
inline std::optional<std::uint64_t> to_u64(std::string_view s) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // std::from_chars stops at the first character that does not fit, so the end has to be
    // compared too: "12kB" stops after "12" and is refused. Blanks in front, a sign and overflow
    // are refused as well.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// As to_u64, but a leading minus is accepted.
inline std::optional<std::int64_t> to_i64(std::string_view s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

inline std::optional<double> to_double(std::string_view s) {
    double v = 0;
    // The decimal mark is a point whatever the locale.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// The fields of a line separated by blanks.
inline std::vector<std::string_view> split_blanks(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave an empty run, which must not become a field.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Calls `visit(line)` for every line of `text`.
template <class Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        auto nl = text.find('\n');
        // Without a newline `nl` is npos, and substr then gives all that is left. Empty lines are
        // visited too, but a final newline adds no extra one.
        visit(text.substr(0, nl));
        // This must come before the removal: npos + 1 wraps to 0, nothing would be removed and the
        // loop would not end.
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

}  // namespace quillbay::platform::texts
