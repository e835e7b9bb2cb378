// The user's own folders from $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs), with the English names where it names none.

#include "core/platform/linux/personal_folders.hpp"


#include "core/platform/environment.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/user_dirs.hpp"

namespace quillbay::platform {
namespace {

// The file is a few lines; anything much larger is not one. Often a link into a shared setup.
constexpr ReadRule kUserDirsFile{.max_bytes = 64u << 10, .follow_link = true};

}  // namespace

std::vector<std::string> personal_folders(const std::optional<std::string>& home) {
    std::optional<std::string> config;
    if (auto v = environment_variable("XDG_CONFIG_HOME"); v && v->starts_with('/'))
        config = std::move(v);
    else if (home)
        config = *home + "/.config";
    UserDirs named;
    if (config) {
        if (auto text = read_regular_file(*config + "/user-dirs.dirs", kUserDirsFile))
            named = parse_user_dirs(*text, home.value_or(""));
    }
    std::vector<std::string> out;
    auto add = [&](std::optional<std::string>& path, const char* english) {
        if (path)
            out.push_back(std::move(*path));
        else if (home)
            out.push_back(*home + "/" + english);
    };
    add(named.desktop, "Desktop");
    add(named.documents, "Documents");
    add(named.download, "Downloads");
    add(named.music, "Music");
    add(named.pictures, "Pictures");
    add(named.public_share, "Public");
    add(named.templates, "Templates");
    add(named.videos, "Videos");
    return out;
}

}  // namespace quillbay::platform
