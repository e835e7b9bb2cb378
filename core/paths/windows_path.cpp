/*
 * Sorts paths by how they start, and from that kind works out how far the root reaches, how the
 * path is rewritten for a system call and what its last name is. The call form depends on order:
 * separators are normalised first, the kind is read from the result, and only a path that is long
 * enough has its dots resolved and a prefix put on. No state is kept and the file system is never
 * asked, so ".." is resolved by text alone, even after a folder that is a link.
 */
#include "core/paths/windows_path.hpp"

#include <algorithm>
#include <vector>

#include "core/text/utf16.hpp"

namespace quillbay {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool has_drive(std::string_view path) {
    return path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':';
}

// "\\?\", "\\.\" and the native "\??\": the system takes the rest exactly as written.
bool is_device_form(std::string_view path) {
    return path.size() >= 4 && is_separator(path[0]) && is_separator(path[3]) &&
           ((is_separator(path[1]) && (path[2] == '?' || path[2] == '.')) ||
            (path[1] == '?' && path[2] == '?'));
}

// The part of an absolute path that ".." cannot climb above: "C:\" or "\\server\share".
std::size_t root_length(std::string_view path, WindowsPathKind kind) {
    // The root keeps its trailing backslash here, whereas a share's root below stops before the
    // one that follows it.
    if (kind == WindowsPathKind::drive_absolute) return 3;
    // \\server\share: past the server and the share names.
    std::size_t at = 2;
    // Expects backslashes only. For "\\server\share\x" the first pass moves from 2 to 9, past the
    // separator, and the second stops at 14, on the separator after "share".
    for (int part = 0; part < 2 && at < path.size(); ++part) {
        auto sep = path.find('\\', at);
        at = sep == std::string_view::npos ? path.size() : sep + (part == 0 ? 1 : 0);
    }
    return at;
}

std::string resolve_dots(std::string_view path, WindowsPathKind kind) {
    const std::size_t root = root_length(path, kind);
    std::vector<std::string_view> parts;
    std::size_t start = root;
    while (start <= path.size()) {
        auto end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        auto part = path.substr(start, end - start);
        if (part == "..") {
            // With no part left to drop, ".." is ignored, so "C:\a\..\..\b" gives "C:\b" and never
            // eats into the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out(path.substr(0, root));
    for (auto part : parts) {
        // "C:\" already ends in a separator and "\\server\share" does not; this test serves both.
        if (out.back() != '\\') out.push_back('\\');
        out.append(part);
    }
    return out;
}

}  // namespace

WindowsPathKind windows_path_kind(std::string_view path) {
    // Must come before the UNC test, since "\\?\" also starts with two separators.
    if (is_device_form(path)) return WindowsPathKind::device;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]))
        return WindowsPathKind::unc;
    if (!path.empty() && is_separator(path[0])) return WindowsPathKind::rooted;
    if (has_drive(path))
        return path.size() >= 3 && is_separator(path[2]) ? WindowsPathKind::drive_absolute
                                                         : WindowsPathKind::drive_relative;
    return WindowsPathKind::relative;
}

std::string windows_separators(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    const bool device = is_device_form(path);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = is_separator(path[i]) ? '\\' : path[i];
        // A UNC path's leading pair is its own mark, not a doubled separator.
        const bool leading_pair = i == 1 && out == "\\";
        // "//server//share" becomes "\\server\share": the second character passes as the leading
        // pair, the later double is dropped.
        if (c == '\\' && !device && !leading_pair && !out.empty() && out.back() == '\\') continue;
        out.push_back(c);
    }
    return out;
}

std::string windows_call_path(std::string_view path) {
    std::string out = windows_separators(path);
    auto kind = windows_path_kind(out);
    // Without the backslash, "C:" would mean the drive's current folder.
    if (kind == WindowsPathKind::drive_relative && out.size() == 2) {
        out.push_back('\\');
        kind = WindowsPathKind::drive_absolute;
    }
    // Measured before dots are resolved, so a shorter path keeps its "." and ".." for the system.
    if (utf16_length(out) < long_path_from) return out;
    if (kind == WindowsPathKind::drive_absolute) return "\\\\?\\" + resolve_dots(out, kind);
    // The two leading backslashes are cut because the prefix replaces them.
    if (kind == WindowsPathKind::unc) return "\\\\?\\UNC\\" + resolve_dots(out, kind).substr(2);
    return out;
}

std::string windows_plain_path(std::string_view path) {
    constexpr std::string_view unc_form = "\\\\?\\UNC\\";
    constexpr std::string_view long_form = "\\\\?\\";
    if (path.starts_with(unc_form) && path.size() > unc_form.size())
        return "\\\\" + std::string(path.substr(unc_form.size()));
    if (path.starts_with(long_form)) {
        auto rest = path.substr(long_form.size());
        // "\\?\C:" stays as it is, because a plain "C:" would lead somewhere else.
        if (windows_path_kind(rest) == WindowsPathKind::drive_absolute) return std::string(rest);
    }
    return std::string(path);
}

std::size_t windows_root_length(std::string_view path) {
    // Past `names` further names and the separators between them, from `at`.
    auto past_names = [&](std::size_t at, int names) {
        for (int n = 0; n < names; ++n) {
            // Steps over the separator between two names, never the one after the last.
            if (n > 0 && at < path.size()) ++at;
            while (at < path.size() && !is_separator(path[at])) ++at;
        }
        return at;
    };
    switch (windows_path_kind(path)) {
        case WindowsPathKind::drive_absolute:
            return 3;
        case WindowsPathKind::drive_relative:
            return 2;
        case WindowsPathKind::rooted:
            return 1;
        case WindowsPathKind::relative:
            return 0;
        case WindowsPathKind::unc:
            return past_names(2, 2);
        case WindowsPathKind::device:
            break;
    }
    auto rest = path.substr(4);
    // Names start at 8, after the four characters of the prefix and the four of "UNC\".
    if (rest.size() >= 4 && (rest.starts_with("UNC") || rest.starts_with("unc")) &&
        is_separator(rest[3]))
        return past_names(8, 2);
    if (has_drive(rest)) return rest.size() >= 3 && is_separator(rest[2]) ? 7 : 6;
    return past_names(4, 1);
}

std::string_view windows_last_component(std::string_view path) {
    // Cutting the root off first keeps a drive or share name from being returned as a component.
    std::string_view tail = path.substr(std::min(windows_root_length(path), path.size()));
    for (;;) {
        while (!tail.empty() && is_separator(tail.back())) tail.remove_suffix(1);
        // "a\b\.\" shrinks to "a\b\." and "a\b\", then "a\b". The dot must stand alone, so "b."
        // and ".." are left whole.
        if (tail == "." ||
            (tail.size() >= 2 && tail.back() == '.' && is_separator(tail[tail.size() - 2]))) {
            tail.remove_suffix(1);
            continue;
        }
        break;
    }
    std::size_t start = tail.size();
    while (start > 0 && !is_separator(tail[start - 1])) --start;
    std::string_view name = tail.substr(start);
    if (name == "." || name == "..") return {};
    // A view into the caller's text, valid only as long as that text is.
    return name;
}

}  // namespace quillbay
