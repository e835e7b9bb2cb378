/*
 * Decides whether a path may be moved to the Trash and words the refusal. The root folder, a
 * folder holding the user's home or a trash folder, and anything already in the trash are turned
 * away; no text means no objection. The tests use the resolved path, while the messages quote the
 * path as it was given.
 */
#include "core/storage/trash_refusal.hpp"

#include <vector>

#include "core/platform/resolved_path.hpp"

namespace quillbay {
namespace {

// True when `path` is `folder` or lies below it.
bool within(std::string_view path, std::string_view folder) {
    // Every string starts with the empty one, so without this line an empty trash place would seem
    // to hold every absolute path.
    if (folder.empty()) return false;
    if (folder == "/") return path.starts_with('/');
    // The separator test keeps siblings apart: "/data/ab" starts with "/data/a", but the character
    // after that prefix is "b", so it does not lie within.
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() &&
                              platform::is_path_separator(path[folder.size()]));
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The views point into the path, which must
// outlive them.
std::vector<std::string_view> parts_of(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t i = 0; i < path.size();) {
        auto j = i;
        while (j < path.size() && !platform::is_path_separator(path[j])) ++j;
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::string refusing(std::string_view given, std::string_view why) {
    return "Refusing to move " + std::string(given) + " to the Trash: " + std::string(why);
}

}  // namespace

// Returns a text for any input, so the caller must already know that the path names no item. "///"
// is trimmed to "/" and reported as the root folder.
std::string unnamed_item_refusal(std::string_view given) {
    if (given.empty()) return "Refusing to move an empty path to the Trash.";
    std::string_view trimmed = given;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    if (trimmed == "/") return refusing(given, "it is the root folder.");
    return refusing(given, "it names a folder by \".\" or \"..\", not by its name.");
}

std::optional<std::string> trash_refusal(std::string_view given, std::string_view real_path,
                                         const std::optional<std::string>& real_home,
                                         const platform::TrashPlaces& places) {
    if (real_path == "/") return refusing(given, "it is the root folder.");
    if (real_home && within(*real_home, real_path))
        return refusing(given, "it holds your home folder.");
    if (within(places.home_trash, real_path)) return refusing(given, "it holds the Trash.");
    // The trash folder itself was caught by the test before, so this one means something below it.
    if (within(real_path, places.home_trash))
        return std::string(given) + " is already in the Trash";
    // A volume's trash: ".Trash-{uid}", or "{uid}" inside a shared ".Trash".
    auto parts = parts_of(real_path);
    // With the user part "1000", "/mnt/.Trash/1000/files/a" matches at "1000" with parts left, so
    // it is already in the Trash; "/mnt/.Trash/1000" ends there, so it holds the Trash.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool own = parts[i] == places.volume_trash;
        const bool shared =
            i > 0 && parts[i - 1] == ".Trash" && parts[i] == places.shared_trash_user;
        if (parts[i] == ".Trash" && i + 1 == parts.size())
            return refusing(given, "it holds the Trash.");
        if (!own && !shared) continue;
        if (i + 1 == parts.size()) return refusing(given, "it holds the Trash.");
        return std::string(given) + " is already in the Trash";
    }
    return std::nullopt;
}

std::string ambiguous_item_refusal(std::string_view given) {
    return std::string(given) + " names more than one item; rename it first";
}

}  // namespace quillbay
