// Linux readers of what package managers installed: dpkg's status file and per-package file
// lists, Flatpak installations and the snap folder. Every text is read whole with a size cap and
// never through a link at its end or from a pipe; what cannot be read that way is passed over.

#include "core/platform/managed_apps.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/linux/owned_fd.hpp"
#include "core/platform/linux/desktop_files.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/desktop_entry.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/platform/linux/texts/flatpak_metadata.hpp"
#include "core/platform/linux/texts/snap_yaml.hpp"
#include "core/platform/linux/texts/text_fields.hpp"
#include "core/platform/portable/folder_names.hpp"
#include "core/platform/real_path.hpp"
#include "core/text/trim_spaces.hpp"

namespace quillbay::platform {
namespace {

// None of these is ever a link: one where a file should be is passed over.
constexpr ReadRule kFileList{.max_bytes = 64u << 20};
constexpr ReadRule kSmallText{.max_bytes = 1u << 20};

// A file list with the time it was last written (when its package was installed or upgraded).
struct ListFile {
    std::string text;
    std::optional<std::int64_t> modified;
};

std::optional<ListFile> read_list(const std::string& path) {
    std::int64_t modified = 0;
    auto text = read_regular_file(path, kFileList, &modified);
    if (!text) return std::nullopt;
    return ListFile{std::move(*text), modified};
}

PackageFacts facts_of(const DpkgPackage& p) {
    return {p.name, p.version, p.state, p.essential, p.priority, p.installed_size_kib};
}

// The file lists the database holds, by file name, listed once: a package without one is known
// without trying to open it, however many packages the status file names.
using ListNames = std::unordered_set<std::string>;

ListNames list_names(const std::string& info_dir) {
    ListNames names;
    list_folder_names(info_dir, true, [&](std::string_view name, EntryKind) {
        if (name.ends_with(".list")) names.emplace(name);
    });
    return names;
}

// Packages installable for several architectures at once keep their list under "name:arch".
std::optional<std::string> list_name(const ListNames& lists, const std::string& package,
                                     const std::string& architecture) {
    if (auto name = package + ".list"; lists.contains(name)) return name;
    if (architecture.empty()) return std::nullopt;
    if (auto name = package + ":" + architecture + ".list"; lists.contains(name)) return name;
    return std::nullopt;
}

std::optional<ListFile> read_file_list(const std::string& info_dir, const ListNames& lists,
                                       const std::string& package,
                                       const std::string& architecture) {
    auto name = list_name(lists, package, architecture);
    if (!name) return std::nullopt;
    return read_list(join_path(info_dir, *name));
}

// Every stanza of the status file, read in blocks, never through a link or from a pipe: a
// database of any size takes one block and one stanza of memory. False when it cannot be read.
template <class Visit>
bool for_each_status_stanza(const std::string& path, Visit&& visit) {
    OwnedFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st{};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    DpkgStanzaReader reader;
    std::string block(1u << 20, '\0');
    std::string pending;  // a line cut by the end of a block
    for (;;) {
        const auto n = ::read(fd.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        std::string_view text(block.data(), static_cast<std::size_t>(n));
        while (!text.empty()) {
            const auto nl = text.find('\n');
            if (nl == std::string_view::npos) {
                pending.append(text);
                break;
            }
            std::string_view line = text.substr(0, nl);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            if (auto p = reader.line(line)) visit(std::move(*p));
            pending.clear();
            text.remove_prefix(nl + 1);
        }
    }
    if (!pending.empty())
        if (auto p = reader.line(pending)) visit(std::move(*p));
    if (auto p = reader.finish()) visit(std::move(*p));
    return true;
}

std::string stem_of(std::string_view path) {
    std::string_view name = last_component(path);
    if (name.ends_with(".desktop")) name.remove_suffix(8);
    return std::string(name);
}

std::optional<DesktopEntry> read_entry(const std::string& path) {
    auto found = read_desktop_entry(path, EntryLink::refuse);
    if (!found) return std::nullopt;
    DesktopEntry entry = std::move(*found);
    // Escaped spaces ("\s") survive the entry's own trimming; the listed name never keeps them.
    entry.name = std::string(trim_spaces(entry.name));
    return entry;
}

MenuEntryFacts entry_facts(const std::string& file, const DesktopEntry& e) {
    return {stem_of(file), e.name, started_program(e.exec), e.startup_wm_class};
}

// A package's menu entry: the visible one named after the package, else the first visible one.
std::optional<MenuEntryFacts> main_entry(const std::vector<std::string>& files,
                                         const std::string& package) {
    std::optional<MenuEntryFacts> first;
    for (const auto& file : files) {
        auto entry = read_entry(file);
        if (!entry || !is_visible_application(*entry)) continue;
        if (stem_of(file) == package) return entry_facts(file, *entry);
        if (!first) first = entry_facts(file, *entry);
    }
    return first;
}

// The first visible entry among a folder's desktop files, the one named `preferred` first.
std::optional<MenuEntryFacts> entry_in_folder(const std::string& folder,
                                              const std::string& preferred) {
    std::vector<std::string> files;
    list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::file && name.ends_with(".desktop"))
            files.push_back(join_path(folder, name));
    });
    std::stable_partition(files.begin(), files.end(),
                          [&](const std::string& f) { return stem_of(f) == preferred; });
    return main_entry(files, preferred);
}

bool exists_not_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The paths that may stand for the program a menu entry starts, best first: where Exec's word
// leads (as written when it names a folder, else the first program folder holding it), then that
// path with its links followed; each in its file-list forms.
std::vector<std::string> program_paths(const std::string& program,
                                       const std::vector<std::string>& program_dirs) {
    std::string found;
    if (program.starts_with('/')) {
        found = program;
    } else if (!program.empty() && program.find('/') == std::string::npos && program != "." &&
               program != "..") {
        for (const auto& dir : program_dirs) {
            std::string candidate = join_path(dir, program);
            if (exists_not_folder(candidate)) {
                found = std::move(candidate);
                break;
            }
        }
    }
    std::vector<std::string> out;
    if (found.empty()) return out;
    auto add = [&](const std::string& path) {
        for (auto& form : dpkg_path_forms(path))
            if (std::find(out.begin(), out.end(), form) == out.end())
                out.push_back(std::move(form));
    };
    add(found);
    if (auto resolved = real_path(found)) add(*resolved);
    return out;
}

std::uint64_t regular_files_named(std::string_view list_text) {
    std::uint64_t count = 0;
    for (auto line : file_list_lines(list_text)) {
        struct stat st;
        if (::lstat(std::string(line).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ++count;
    }
    return count;
}

// Paths looked up by the lines of every file list, without copying each line.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using PathOwners = std::unordered_map<std::string, std::size_t, PathHash, std::equal_to<>>;

}  // namespace

std::vector<PackageApp> package_apps(const PackageDatabase& db) {
    // Only a package with a file list can provide a menu entry or a program: the others are
    // passed over as the database is read, never kept.
    const ListNames on_disk = list_names(db.info_dir);
    std::vector<DpkgPackage> packages;
    if (!for_each_status_stanza(db.status_file, [&](DpkgPackage&& p) {
            if (p.state == "installed" && list_name(on_disk, p.name, p.architecture))
                packages.push_back(std::move(p));
        }))
        return {};

    // The menu entries first, straight from their folder: which programs they start says which
    // paths the file lists are searched for, so each list is read once and kept only if needed.
    std::vector<std::string> entry_names;
    list_folder_names(db.applications_dir, true, [&](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::file && name.ends_with(".desktop")) entry_names.emplace_back(name);
    });
    auto parsed = parallel_map(entry_names, [&](const std::string& name) {
        return read_entry(join_path(db.applications_dir, name));
    });
    std::unordered_map<std::string, DesktopEntry> entries;
    PathOwners owner_of;
    for (std::size_t i = 0; i < entry_names.size(); ++i) {
        if (!parsed[i] || !is_visible_application(*parsed[i])) continue;
        for (auto& p : program_paths(started_program(parsed[i]->exec), db.program_dirs))
            owner_of.emplace(std::move(p), SIZE_MAX);
        entries.emplace(entry_names[i], std::move(*parsed[i]));
    }
    // Only lines as long as a wanted path are looked up.
    std::vector<bool> wanted_length;
    for (const auto& [path, owner] : owner_of) {
        if (wanted_length.size() <= path.size()) wanted_length.resize(path.size() + 1);
        wanted_length[path.size()] = true;
    }

    struct ReadList {
        std::optional<ListFile> list;  // kept only when it has menu entries or wanted paths
        std::vector<std::string> desktop_files;
        std::vector<std::string> named;  // the wanted paths it names
    };
    // Reading every package's file list is the cost of this listing; the lists are independent.
    auto lists = parallel_map(packages, [&](const DpkgPackage& p) {
        ReadList r;
        r.list = read_file_list(db.info_dir, on_disk, p.name, p.architecture);
        if (!r.list) return r;
        r.desktop_files = desktop_files_in_list(r.list->text, db.applications_dir);
        if (!wanted_length.empty()) {
            texts::for_each_line(r.list->text, [&](std::string_view line) {
                if (line.size() < wanted_length.size() && wanted_length[line.size()] &&
                    owner_of.contains(line))
                    r.named.emplace_back(line);
            });
        }
        if (r.desktop_files.empty() && r.named.empty()) r.list.reset();
        return r;
    });
    // The first package in status order wins a path two lists name.
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const auto& p : lists[i].named)
            if (auto& o = owner_of.find(p)->second; o == SIZE_MAX) o = i;

    struct Found {
        std::size_t owner;
        MenuEntryFacts entry;
    };
    std::vector<Found> found;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        std::optional<Found> first;
        for (const auto& file : lists[i].desktop_files) {
            auto it = entries.find(std::string(last_component(file)));
            if (it == entries.end()) continue;
            Found f{i, entry_facts(file, it->second)};
            // The entry named after the package, else its first visible one.
            if (f.entry.id == packages[i].name) {
                first = std::move(f);
                break;
            }
            if (!first) first = std::move(f);
        }
        if (first) found.push_back(std::move(*first));
    }
    return parallel_map(found, [&](const Found& f) {
        PackageApp app;
        app.owner = facts_of(packages[f.owner]);
        app.entry = f.entry;
        std::size_t counted = f.owner;
        for (const auto& p : program_paths(f.entry.program, db.program_dirs)) {
            auto it = owner_of.find(p);
            if (it != owner_of.end() && it->second != SIZE_MAX) {
                app.provider = facts_of(packages[it->second]);
                counted = it->second;
                break;
            }
        }
        if (const auto& list = lists[counted].list) {
            app.file_count = regular_files_named(list->text);
            app.installed = list->modified;
        }
        return app;
    });
}

std::optional<PackageHistory> package_history(
    const PackageDatabase& db, const std::function<bool(std::string_view)>& wanted) {
    const ListNames lists = list_names(db.info_dir);
    PackageHistory history;
    std::vector<DpkgPackage> removed;
    if (!for_each_status_stanza(db.status_file, [&](DpkgPackage&& p) {
            if (p.state == "installed") {
                if (!wanted || wanted(p.name)) history.installed.push_back(std::move(p.name));
            } else if (p.state == "config-files") {
                // Its list names the menu entries whose ids may name its folders.
                if (!wanted || wanted(p.name) || list_name(lists, p.name, p.architecture))
                    removed.push_back(std::move(p));
            }
        }))
        return std::nullopt;
    history.removed = parallel_map(removed, [&](const DpkgPackage& p) {
        RemovedPackage r{p.name, {}};
        if (auto list = read_file_list(db.info_dir, lists, p.name, p.architecture)) {
            for (auto line : file_list_lines(list->text)) {
                if (!line.ends_with(".desktop")) continue;
                std::string id = stem_of(line);
                if (!id.empty() &&
                    std::find(r.menu_ids.begin(), r.menu_ids.end(), id) == r.menu_ids.end())
                    r.menu_ids.push_back(std::move(id));
            }
        }
        return r;
    });
    return history;
}

std::vector<FlatpakApp> flatpak_apps(const std::vector<std::string>& installations) {
    std::vector<FlatpakApp> candidates;
    for (const auto& installation : installations) {
        list_folder_names(installation, true, [&](std::string_view name, EntryKind kind) {
            if (kind != EntryKind::folder) return;
            FlatpakApp app;
            app.installation = installation;
            app.id = std::string(name);
            app.path = join_path(installation, name);
            candidates.push_back(std::move(app));
        });
    }
    auto read = parallel_map(candidates, [](const FlatpakApp& c) -> std::optional<FlatpakApp> {
        // current and active are the links Flatpak itself keeps to the deployment in use.
        const std::string active = c.path + "/current/active";
        auto file = read_regular_file(active + "/metadata", kSmallText);
        if (!file) return std::nullopt;
        auto meta = parse_flatpak_metadata(*file);
        if (!meta || meta->name != c.id) return std::nullopt;
        FlatpakApp app = c;
        app.command = meta->command;
        std::string entry_file = active + "/export/share/applications/" + c.id + ".desktop";
        if (auto e = read_entry(entry_file); e && is_visible_application(*e))
            app.entry = entry_facts(entry_file, *e);
        else if (auto other = entry_in_folder(active + "/export/share/applications", c.id))
            app.entry = std::move(*other);
        if (auto m = path_metadata(active, true)) app.modified = m->modified;
        return app;
    });
    std::vector<FlatpakApp> out;
    for (auto& a : read)
        if (a) out.push_back(std::move(*a));
    return out;
}

std::vector<SnapApp> snap_apps(const std::string& snap_dir) {
    std::vector<std::string> names;
    list_folder_names(snap_dir, true, [&](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::folder) names.emplace_back(name);
    });
    auto read = parallel_map(names, [&](const std::string& name) -> std::optional<SnapApp> {
        SnapApp app;
        app.name = name;
        app.path = join_path(snap_dir, name);
        // "current" names the mounted revision's folder beside it, never anywhere else.
        char target[PATH_MAX];
        std::string current = app.path + "/current";
        ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return std::nullopt;
        std::string revision(target, static_cast<std::size_t>(n));
        if (revision.find('/') != std::string::npos || revision == "." || revision == "..")
            return std::nullopt;
        app.revision_path = join_path(app.path, revision);
        auto file = read_regular_file(app.revision_path + "/meta/snap.yaml", kSmallText);
        if (!file) return std::nullopt;
        auto description = parse_snap_yaml(*file);
        // Bases, the core snaps, kernels and gadgets are the snap machinery, not applications.
        if (description.name != name || description.type != "app") return std::nullopt;
        // snapd itself describes itself as an app on some systems.
        if (name == "snapd") return std::nullopt;
        app.version = description.version;
        if (auto e = entry_in_folder(app.revision_path + "/meta/gui", name))
            app.entry = std::move(*e);
        if (auto m = path_metadata(app.revision_path, true)) app.modified = m->modified;
        return app;
    });
    std::vector<SnapApp> out;
    for (auto& a : read)
        if (a) out.push_back(std::move(*a));
    return out;
}

std::optional<std::vector<std::string>> subfolder_names(const std::vector<std::string>& folders) {
    std::vector<std::string> out;
    for (const auto& folder : folders) {
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            return std::nullopt;
        }
        if (!S_ISDIR(st.st_mode)) continue;
        bool listed = list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
            if (kind == EntryKind::folder) out.emplace_back(name);
        });
        if (!listed) return std::nullopt;
    }
    return out;
}

std::vector<std::string> menu_entry_ids(const std::vector<std::string>& folders) {
    std::vector<std::string> out;
    for (const auto& folder : folders) {
        list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
            if (kind != EntryKind::folder && name.size() > 8 && name.ends_with(".desktop"))
                out.push_back(stem_of(name));
        });
    }
    return out;
}

std::vector<UserMenuEntry> user_menu_entries(const std::string& folder) {
    std::vector<std::string> files;
    list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::file && name.ends_with(".desktop"))
            files.push_back(join_path(folder, name));
    });
    std::vector<UserMenuEntry> out;
    for (const auto& file : files) {
        auto e = read_entry(file);
        if (!e || e->type != "Application") continue;
        UserMenuEntry u{file, {}, e->icon, e->name, e->appimage_version};
        for (const auto* line : {&e->exec, &e->try_exec})
            for (auto& word : exec_words(*line))
                if (word.starts_with('/')) u.exec_paths.push_back(std::move(word));
        out.push_back(std::move(u));
    }
    return out;
}

std::vector<std::string> user_icon_files(const std::string& icons_dir, const std::string& icon) {
    std::vector<std::string> out;
    // A name is a plain word; anything that could climb out of the icon folder is no name.
    if (icon.empty() || icon.find('/') != std::string::npos || icon == "." || icon == "..")
        return out;
    auto check = [&](const std::string& folder) {
        for (const char* ext : {".png", ".svg", ".xpm"}) {
            std::string path = join_path(folder, icon + ext);
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) out.push_back(path);
        }
    };
    auto folders_in = [](const std::string& folder) {
        std::vector<std::string> subs;
        list_folder_names(folder, false, [&](std::string_view name, EntryKind kind) {
            if (kind == EntryKind::folder) subs.push_back(join_path(folder, name));
        });
        return subs;
    };
    check(icons_dir);
    // theme/size/context (hicolor/48x48/apps) or theme/context/size: three levels either way.
    for (const auto& theme : folders_in(icons_dir))
        for (const auto& level : folders_in(theme))
            for (const auto& context : folders_in(level)) check(context);
    return out;
}

}  // namespace quillbay::platform
