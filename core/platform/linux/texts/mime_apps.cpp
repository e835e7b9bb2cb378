/*
 * Collects the desktop file ids that association files list for one MIME type. each_value scans
 * the text, remembers the current group header and hands each matching line's ids to a callback;
 * the two parsers differ only in the groups they accept. ids_of drops whatever is_desktop_file_id
 * refuses. Repeated lines and groups add to the result, and duplicates stay.
 */
#include "core/platform/linux/texts/mime_apps.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

using texts::trim;

bool same_type(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so the locale plays no part and bytes beyond ASCII must match
        // exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::vector<std::string> ids_of(std::string_view value) {
    std::vector<std::string> out;
    while (!value.empty()) {
        auto end = value.find(';');
        std::string_view id = trim(value.substr(0, end));
        value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
        // The empty piece in "a.desktop;;b.desktop" fails this test too, so it needs no check of
        // its own.
        if (is_desktop_file_id(id)) out.emplace_back(id);
    }
    return out;
}

// Calls `take(group, ids)` for every line of `text` that gives `mime_type` a value.
template <class Take>
void each_value(std::string_view text, std::string_view mime_type, Take take) {
    // Stays empty until the first header, so lines before it match no group the callbacks ask for.
    std::string_view group;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // The brackets are kept, as the callbacks compare with them.
            group = line;
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (!same_type(trim(line.substr(0, eq)), mime_type)) continue;
        take(group, ids_of(line.substr(eq + 1)));
    }
}

void append(std::vector<std::string>& to, std::vector<std::string> ids) {
    for (auto& id : ids) to.push_back(std::move(id));
}

}  // namespace

bool is_desktop_file_id(std::string_view id) {
    constexpr std::string_view kSuffix = ".desktop";
    // A bare ".desktop" fails on length, which also ensures that front() has a character to read.
    if (id.size() <= kSuffix.size() || !id.ends_with(kSuffix) || id.front() == '.') return false;
    // Where char is signed, bytes above 0x7f are negative and would pass for control characters
    // without the cast, refusing UTF-8 names.
    for (char c : id)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

MimeAppsChoice parse_mime_apps(std::string_view text, std::string_view mime_type) {
    MimeAppsChoice choice;
    each_value(text, mime_type, [&](std::string_view group, std::vector<std::string> ids) {
        if (group == "[Default Applications]")
            append(choice.defaults, std::move(ids));
        else if (group == "[Added Associations]")
            append(choice.added, std::move(ids));
        else if (group == "[Removed Associations]")
            append(choice.removed, std::move(ids));
    });
    return choice;
}

std::vector<std::string> parse_mime_cache(std::string_view text, std::string_view mime_type) {
    std::vector<std::string> out;
    each_value(text, mime_type, [&](std::string_view group, std::vector<std::string> ids) {
        if (group == "[MIME Cache]") append(out, std::move(ids));
    });
    return out;
}

}  // namespace quillbay::platform
