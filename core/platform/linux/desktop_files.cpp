#include "core/platform/linux/desktop_files.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/platform/environment.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/mime_apps.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {
namespace {

constexpr std::size_t kEntryBytes = 1u << 20;
// The desktop's lists are a few KiB; a whole system's cache some hundreds of KiB.
constexpr ReadRule kChoices{.max_bytes = 1u << 20, .follow_link = true};
constexpr ReadRule kCache{.max_bytes = 8u << 20, .follow_link = true};
// A folder without a cache has its entries read one by one; a menu folder holds some hundreds.
constexpr std::size_t kEntriesWithoutCache = 4096;

std::optional<std::string> read_entry_text(const std::string& path, EntryLink link) {
    return read_regular_file(
        path, ReadRule{.max_bytes = kEntryBytes, .follow_link = link == EntryLink::follow});
}

// An absolute folder from the variable, else the fallback under the home folder.
std::string home_dir_of(const char* variable, const char* below_home) {
    auto value = environment_variable(variable);
    if (value && value->starts_with('/')) return *value;
    auto home = environment_variable("HOME");
    if (!home || !home->starts_with('/')) return {};
    return join_path(*home, below_home);
}

// The absolute folders of a colon-separated list, else the fallback ones.
std::vector<std::string> dirs_of(const char* variable, std::vector<std::string> fallback) {
    auto value = environment_variable(variable);
    if (!value || value->empty()) return fallback;
    std::vector<std::string> out;
    std::string_view rest = *value;
    while (!rest.empty()) {
        auto end = rest.find(':');
        std::string_view dir = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (dir.starts_with('/')) out.emplace_back(dir);
    }
    return out;
}

// The desktops the session names, lower-cased, for their own lists ("gnome-mimeapps.list").
std::vector<std::string> current_desktops() {
    std::vector<std::string> out;
    auto value = environment_variable("XDG_CURRENT_DESKTOP");
    std::string_view rest = value ? std::string_view(*value) : std::string_view{};
    while (!rest.empty()) {
        auto end = rest.find(':');
        std::string name(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        });
        if (!name.empty() && name.find('/') == std::string::npos) out.push_back(std::move(name));
    }
    return out;
}

struct Places {
    std::vector<std::string> lists;     // every mimeapps.list, first to last in precedence
    std::vector<std::string> app_dirs;  // every applications folder, first to last
};

Places places() {
    Places p;
    const auto desktops = current_desktops();
    auto add_lists = [&](const std::string& dir) {
        if (dir.empty()) return;
        for (const auto& d : desktops) p.lists.push_back(join_path(dir, d + "-mimeapps.list"));
        p.lists.push_back(join_path(dir, "mimeapps.list"));
    };
    add_lists(home_dir_of("XDG_CONFIG_HOME", ".config"));
    for (const auto& dir : dirs_of("XDG_CONFIG_DIRS", {"/etc/xdg"})) add_lists(dir);
    std::string data_home = home_dir_of("XDG_DATA_HOME", ".local/share");
    if (!data_home.empty()) p.app_dirs.push_back(join_path(data_home, "applications"));
    for (const auto& dir : dirs_of("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"}))
        p.app_dirs.push_back(join_path(dir, "applications"));
    for (const auto& dir : p.app_dirs) add_lists(dir);
    return p;
}

bool is_installed(const DesktopEntry& e) {
    return e.type == "Application" && !e.hidden && !e.exec.empty();
}

// The places an id may be written in one folder: "a-b-c.desktop" is also "a/b-c.desktop" and
// "a/b/c.desktop" (entries in subfolders take their folder names, joined by dashes, as prefix).
std::vector<std::string> id_files(const std::string& dir, const std::string& id) {
    std::vector<std::string> out{join_path(dir, id)};
    std::string relative = id;
    for (auto dash = relative.find('-'); dash != std::string::npos && out.size() < 8;
         dash = relative.find('-', dash + 1)) {
        relative[dash] = '/';
        out.push_back(join_path(dir, relative));
    }
    return out;
}

class Resolver {
  public:
    explicit Resolver(const std::vector<std::string>& dirs) : dirs_(dirs) {}

    // The entry the id stands for: the first readable one along the folders, which masks later
    // ones also when it is hidden. Nothing when none is installed.
    std::optional<ChosenApplication> resolve(const std::string& id) {
        for (const auto& dir : dirs_) {
            for (const auto& path : id_files(dir, id)) {
                auto text = read_entry_text(path, EntryLink::follow);
                if (!text) continue;
                ChosenApplication app{id, path, std::move(*text), {}};
                app.entry = parse_desktop_entry(app.text);
                if (!is_installed(app.entry)) return std::nullopt;
                return app;
            }
        }
        return std::nullopt;
    }

  private:
    const std::vector<std::string>& dirs_;
};

// A folder's entries that declare the type, by file name, when the folder has no cache.
std::vector<std::string> declared_in(const std::string& dir, std::string_view mime_type) {
    std::vector<std::string> names;
    list_folder_names(dir, true, [&](std::string_view name, EntryKind kind) {
        if (names.size() < kEntriesWithoutCache && kind != EntryKind::folder &&
            is_desktop_file_id(name))
            names.emplace_back(name);
    });
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const auto& name : names) {
        auto entry = read_desktop_entry(join_path(dir, name), EntryLink::follow);
        if (!entry) continue;
        for (const auto& t : entry->mime_types)
            if (t == mime_type) {
                out.push_back(name);
                break;
            }
    }
    return out;
}

// The words the entry's Exec line starts, its field codes filled in for one address: %u and %U
// the address (a local file's path, as handlers have always been given it here), %f and %F its
// local path (an address with none leaves them out), %i the icon,
// %c the name, %k the entry's own file, %% a percent sign; the deprecated codes go.
std::vector<std::string> command_line(const ChosenApplication& app, const std::string& uri) {
    g_autofree char* local = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    std::vector<std::string> out;
    for (const auto& word : exec_words(app.entry.exec)) {
        if (word == "%u" || word == "%U") {
            out.push_back(local != nullptr ? std::string(local) : uri);
            continue;
        }
        if (word == "%f" || word == "%F") {
            if (local != nullptr) out.emplace_back(local);
            continue;
        }
        if (word == "%i") {
            if (!app.entry.icon.empty()) {
                out.emplace_back("--icon");
                out.push_back(app.entry.icon);
            }
            continue;
        }
        std::string expanded;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%' || i + 1 == word.size()) {
                expanded.push_back(word[i]);
                continue;
            }
            switch (word[++i]) {
                case '%':
                    expanded.push_back('%');
                    break;
                case 'u':
                case 'U':
                    expanded += local != nullptr ? std::string(local) : uri;
                    break;
                case 'f':
                case 'F':
                    if (local != nullptr) expanded += local;
                    break;
                case 'c':
                    expanded += app.entry.name;
                    break;
                case 'k':
                    expanded += app.path;
                    break;
                default:
                    break;
            }
        }
        out.push_back(std::move(expanded));
    }
    return out;
}

}  // namespace

std::optional<DesktopEntry> read_desktop_entry(const std::string& path, EntryLink link) {
    auto text = read_entry_text(path, link);
    if (!text) return std::nullopt;
    return parse_desktop_entry(*text);
}

std::optional<ChosenApplication> application_for_type(
    std::string_view mime_type, const std::function<bool(const ChosenApplication&)>& acceptable) {
    const Places p = places();
    Resolver resolver(p.app_dirs);
    auto take = [&](const std::string& id) -> std::optional<ChosenApplication> {
        auto app = resolver.resolve(id);
        if (app && (!acceptable || acceptable(*app))) return app;
        return std::nullopt;
    };

    std::vector<MimeAppsChoice> choices;
    for (const auto& list : p.lists) {
        auto text = read_regular_file(list, kChoices);
        choices.push_back(text ? parse_mime_apps(*text, mime_type) : MimeAppsChoice{});
    }
    for (const auto& choice : choices)
        for (const auto& id : choice.defaults)
            if (auto app = take(id)) return app;

    // The associations: a list's removals hide what later lists and the caches add.
    std::unordered_set<std::string> removed, tried;
    std::vector<std::string> candidates;
    for (const auto& choice : choices) {
        for (const auto& id : choice.added)
            if (!removed.contains(id)) candidates.push_back(id);
        removed.insert(choice.removed.begin(), choice.removed.end());
    }
    for (const auto& dir : p.app_dirs) {
        auto cache = read_regular_file(join_path(dir, "mimeinfo.cache"), kCache);
        for (auto& id : cache ? parse_mime_cache(*cache, mime_type) : declared_in(dir, mime_type))
            if (!removed.contains(id)) candidates.push_back(std::move(id));
    }
    for (const auto& id : candidates)
        if (tried.insert(id).second)
            if (auto app = take(id)) return app;
    return std::nullopt;
}

std::expected<void, std::string> launch_application(const ChosenApplication& app,
                                                    const std::string& uri) {
    std::vector<std::string> argv = command_line(app, uri);
    if (argv.empty()) return std::unexpected(app.path + " names no program to start.");
    std::vector<char*> args;
    for (auto& word : argv) args.push_back(word.data());
    args.push_back(nullptr);
    g_autoptr(GError) error = nullptr;
    // Not waited for; GLib hands the child to the system so that it never lingers as ours.
    if (!g_spawn_async(nullptr, args.data(), nullptr,
                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                       nullptr, nullptr, nullptr, &error))
        return std::unexpected(std::string(error != nullptr ? error->message : "unknown error"));
    return {};
}

}  // namespace quillbay::platform
