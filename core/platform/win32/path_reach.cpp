// Windows path reaching. A name that is not valid UTF-16 reads as U+FFFD in text; such a
// component is matched against its folder's listing and written back in the exact form the
// Win32 layer turns into that name again.

#include "core/platform/path_reach.hpp"

#include <windows.h>

#include <vector>

#include "core/paths/names_nothing.hpp"
#include "core/paths/windows_path.hpp"
#include "core/platform/real_path.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

constexpr std::string_view replacement_text = "\xEF\xBF\xBD";

bool holds_replacement(std::string_view path) {
    return path.find(replacement_text) != std::string_view::npos;
}

bool exists_as_given(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return ::GetFileAttributesExW(win32::absolute_long_path(path).c_str(), GetFileExInfoStandard,
                                  &data) != 0;
}

// The names in `folder` (a path) that read as `text` once lone surrogates are shown as U+FFFD,
// each in the exact form that reaches it.
std::vector<std::string> entries_reading_as(const std::string& folder, std::string_view text) {
    std::vector<std::string> out;
    std::wstring pattern = win32::absolute_long_path(folder);
    if (!pattern.empty() && pattern.back() != L'\\') pattern.push_back(L'\\');
    pattern.push_back(L'*');
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                  nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        const std::wstring_view name(found.cFileName);
        if (win32::to_utf8(name) == text) out.push_back(win32::to_exact_utf8(name));
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return out;
}

enum class Match { one, none, several };

// Rewrites the components of `path` holding U+FFFD into the names they stand for. `strict`
// counts every entry that reads as the component, the literal name included; otherwise a
// component that names an entry as given is kept without looking further.
std::pair<Match, std::string> rewrite(const std::string& given, bool strict) {
    const std::string path = windows_separators(given);
    const std::size_t root = windows_root_length(path);
    std::string out = path.substr(0, root);
    std::size_t start = root;
    while (start < path.size()) {
        auto end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        if (holds_replacement(name) && name != "." && name != "..") {
            const std::string folder = out.empty() ? std::string(".") : out;
            const bool literal = exists_as_given(join_path(folder, name));
            if (!literal || strict) {
                auto found = entries_reading_as(folder, name);
                if (found.size() > 1) return {Match::several, given};
                if (found.empty()) return {Match::none, given};
                name = std::move(found.front());
            }
        }
        if (!out.empty() && out.back() != '\\') out.push_back('\\');
        out += name;
    }
    if ((given.ends_with('\\') || given.ends_with('/')) && !out.ends_with('\\'))
        out.push_back('\\');
    return {Match::one, out};
}

ReachError missing(DWORD error) {
    return ReachError{ReachFailure::missing, win32::error_text(error)};
}

}  // namespace

std::string reachable_path(const std::string& path) {
    if (names_nothing(path) || !holds_replacement(path)) return path;
    if (exists_as_given(path)) return path;
    auto [match, exact] = rewrite(path, /*strict=*/false);
    return match == Match::one ? exact : path;
}

std::expected<ReachedItem, ReachError> reach_item(const std::string& path) {
    if (path.empty()) return std::unexpected(ReachError{ReachFailure::no_name, {}});
    if (names_nothing(path)) return std::unexpected(missing(ERROR_FILE_NOT_FOUND));
    std::string exact = path;
    if (holds_replacement(path)) {
        auto [match, rewritten] = rewrite(path, /*strict=*/true);
        if (match == Match::several)
            return std::unexpected(ReachError{ReachFailure::ambiguous, {}});
        if (match == Match::one) exact = std::move(rewritten);
    }
    // The last component, taken from its parent: a trailing separator does not make the system
    // follow a link here, so what is measured and moved is the link itself.
    const std::string_view name = windows_last_component(exact);
    if (name.empty()) return std::unexpected(ReachError{ReachFailure::no_name, {}});
    std::string_view trimmed = exact;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.remove_suffix(1);
    const auto parent_text = trimmed.substr(0, trimmed.size() - name.size());
    const std::string parent_path =
        parent_text.empty() ? std::string(".") : std::string(parent_text);
    auto parent = Folder::open(parent_path);
    if (!parent) return std::unexpected(missing(::GetLastError()));
    auto meta = parent->child_metadata(name);
    if (!meta) return std::unexpected(missing(::GetLastError()));
    auto real_parent = real_path(parent_path);
    if (!real_parent)
        return std::unexpected(ReachError{ReachFailure::missing, "Cannot read the item's folder"});
    ReachedItem item;
    item.name = std::string(name);
    item.real_path = join_path(*real_parent, name);
    item.is_folder = meta->kind == EntryKind::folder;
    item.parent = std::move(*parent);
    return item;
}

}  // namespace quillbay::platform
