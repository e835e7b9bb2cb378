// Linux user folders: the XDG user folders file ($XDG_CONFIG_HOME/user-dirs.dirs, by default
// ~/.config/user-dirs.dirs) with the English names where it names none, and the home trash under
// $XDG_DATA_HOME (by default ~/.local/share).

#include "core/platform/user_folders.hpp"

#include <sys/stat.h>


#include "core/platform/environment.hpp"
#include "core/platform/home_folder.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/user_dirs.hpp"

namespace quillbay::platform {
namespace {

// The file is a few lines; anything much larger is not one. Files kept with the user's other
// settings elsewhere are often linked here, so a link is followed.
constexpr ReadRule kUserDirsFile{.max_bytes = 64u << 10, .follow_link = true};

// An absolute XDG base folder from the environment, else `fallback` below the home.
std::optional<std::string> base_folder(const char* variable, const std::optional<std::string>& home,
                                       const char* fallback) {
    if (auto v = environment_variable(variable); v && v->starts_with('/')) return v;
    if (!home) return std::nullopt;
    return *home + "/" + fallback;
}

std::optional<UserFolder> folder(std::optional<std::string> path) {
    if (!path) return std::nullopt;
    struct stat st {};
    bool exists = ::stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return UserFolder{std::move(*path), exists};
}

std::optional<std::string> or_english(std::optional<std::string> named,
                                      const std::optional<std::string>& home, const char* english) {
    if (named) return named;
    if (!home) return std::nullopt;
    return *home + "/" + english;
}

}  // namespace

UserFolders user_folders() {
    auto home = home_folder();
    UserDirs named;
    if (auto config = base_folder("XDG_CONFIG_HOME", home, ".config")) {
        if (auto text = read_regular_file(*config + "/user-dirs.dirs", kUserDirsFile))
            named = parse_user_dirs(*text, home.value_or(""));
    }
    auto data = base_folder("XDG_DATA_HOME", home, ".local/share");
    UserFolders out;
    out.downloads = folder(or_english(std::move(named.download), home, "Downloads"));
    out.desktop = folder(or_english(std::move(named.desktop), home, "Desktop"));
    out.documents = folder(or_english(std::move(named.documents), home, "Documents"));
    out.videos = folder(or_english(std::move(named.videos), home, "Videos"));
    out.pictures = folder(or_english(std::move(named.pictures), home, "Pictures"));
    out.trash = folder(data ? std::optional<std::string>(*data + "/Trash") : std::nullopt);
    return out;
}

}  // namespace quillbay::platform
