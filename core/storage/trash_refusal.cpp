#include "core/storage/trash_refusal.hpp"

#include <vector>

#include "core/ascii_case.hpp"
#include "core/paths/windows_path.hpp"

namespace quillbay {
namespace {

using platform::PathStyle;
using platform::TrashPlaces;

std::string_view bin_word(PathStyle style) {
    return style == PathStyle::windows ? "Recycle Bin" : "Trash";
}

std::string refusing(std::string_view given, PathStyle style, std::string_view why) {
    return "Refusing to move " + std::string(given) + " to the " + std::string(bin_word(style)) +
           ": " + std::string(why);
}

std::string already_in(std::string_view given, PathStyle style) {
    return std::string(given) + " is already in the " + std::string(bin_word(style));
}

std::vector<std::string_view> parts_of(std::string_view path, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t i = 0; i < path.size();) {
        auto j = path.find(separator, i);
        if (j == std::string_view::npos) j = path.size();
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// --- POSIX paths: "/" is the root and the one separator; names are bytes. ---

// True when `path` is `folder` or lies below it.
bool within_posix(std::string_view path, std::string_view folder) {
    if (folder.empty()) return false;
    if (folder == "/") return path.starts_with('/');
    return path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

std::optional<std::string> posix_refusal(std::string_view given, std::string_view real_path,
                                         const std::optional<std::string>& real_home,
                                         const TrashPlaces& places) {
    constexpr auto style = PathStyle::posix;
    if (real_path == "/") return refusing(given, style, "it is the root folder.");
    if (real_home && within_posix(*real_home, real_path))
        return refusing(given, style, "it holds your home folder.");
    if (within_posix(places.home_trash, real_path))
        return refusing(given, style, "it holds the Trash.");
    if (within_posix(real_path, places.home_trash)) return already_in(given, style);
    // A volume's trash: ".Trash-{uid}", or "{uid}" inside a shared ".Trash".
    auto parts = parts_of(real_path, '/');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool own = parts[i] == places.volume_trash;
        const bool shared =
            i > 0 && parts[i - 1] == ".Trash" && parts[i] == places.shared_trash_user;
        if (parts[i] == ".Trash" && i + 1 == parts.size())
            return refusing(given, style, "it holds the Trash.");
        if (!own && !shared) continue;
        if (i + 1 == parts.size()) return refusing(given, style, "it holds the Trash.");
        return already_in(given, style);
    }
    return std::nullopt;
}

// --- Windows paths: either slash separates, roots are drives ("C:\") and shares
// ("\\server\share"), and names compare without regard to case. ---

// A Windows path in one form: backslashes only, in its plain form where it has one (not the
// "\\?\" long form), without trailing backslashes except a drive root's, and lower-cased in
// ASCII. The final paths compared here come from the system, which spells every name as the disk
// does, so only the letter case of what the user typed (drive letters, say) needs folding.
struct WindowsPath {
    std::string text;
    bool root = false;
};

WindowsPath windows_path(std::string_view given) {
    std::string p = ascii_lower(windows_plain_path(windows_separators(given)));
    const bool unc = p.starts_with("\\\\");
    const bool drive = p.size() >= 2 && p[1] == ':';
    while (p.size() > 1 && p.back() == '\\' && !(drive && p.size() == 3)) p.pop_back();
    WindowsPath out;
    auto parts = parts_of(p, '\\');
    if (unc)
        out.root = parts.size() <= 2;  // "\\server\share", "\\?\Volume{…}"
    else if (drive)
        out.root = p.size() <= 3;  // "C:" or "C:\"
    else
        out.root = parts.empty();  // "\"
    if (drive && p.size() == 2) p += '\\';
    out.text = std::move(p);
    return out;
}

bool within_windows(const WindowsPath& path, const WindowsPath& folder) {
    if (folder.text.empty()) return false;
    const auto& p = path.text;
    const auto& f = folder.text;
    if (p == f) return true;
    if (!p.starts_with(f)) return false;
    return f.back() == '\\' || p[f.size()] == '\\';
}

std::optional<std::string> windows_refusal(std::string_view given, std::string_view real_path,
                                           const std::optional<std::string>& real_home,
                                           const TrashPlaces& places) {
    constexpr auto style = PathStyle::windows;
    const auto path = windows_path(real_path);
    if (path.root) return refusing(given, style, "it is the root of a drive.");
    if (real_home && within_windows(windows_path(*real_home), path))
        return refusing(given, style, "it holds your home folder.");
    if (!places.home_trash.empty()) {
        const auto home_trash = windows_path(places.home_trash);
        if (within_windows(home_trash, path))
            return refusing(given, style, "it holds the Recycle Bin.");
        if (within_windows(path, home_trash)) return already_in(given, style);
    }
    // The Recycle Bin of the item's drive ("$Recycle.Bin", every user's bin inside it).
    const auto bin = ascii_lower(places.volume_trash);
    if (bin.empty()) return std::nullopt;
    auto parts = parts_of(path.text, '\\');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != bin) continue;
        if (i + 1 == parts.size()) return refusing(given, style, "it holds the Recycle Bin.");
        return already_in(given, style);
    }
    return std::nullopt;
}

}  // namespace

std::string unnamed_item_refusal(std::string_view given, PathStyle style) {
    if (given.empty())
        return "Refusing to move an empty path to the " + std::string(bin_word(style)) + ".";
    if (style == PathStyle::windows) {
        if (windows_path(given).root) return refusing(given, style, "it is the root of a drive.");
    } else {
        std::string_view trimmed = given;
        while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
        if (trimmed == "/") return refusing(given, style, "it is the root folder.");
    }
    return refusing(given, style, "it names a folder by \".\" or \"..\", not by its name.");
}

std::optional<std::string> trash_refusal(std::string_view given, std::string_view real_path,
                                         const std::optional<std::string>& real_home,
                                         const TrashPlaces& places) {
    if (places.style == PathStyle::windows)
        return windows_refusal(given, real_path, real_home, places);
    return posix_refusal(given, real_path, real_home, places);
}

std::string ambiguous_item_refusal(std::string_view given) {
    return std::string(given) + " names more than one item; rename it first";
}

}  // namespace quillbay
