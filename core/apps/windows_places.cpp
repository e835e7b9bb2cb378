/*
 * Builds the Windows set of application places from the known folders and an environment lookup,
 * both passed in, so the code here queries neither the registry nor the disk. A folder or variable
 * that is missing adds no entry to the lists. One folder may stand in several lists, because each
 * serves another purpose: finding programs, searching leftovers, or bounding what may be removed.
 */
#include "core/apps/windows_places.hpp"

namespace quillbay {

std::string windows_join(std::string_view base, std::string_view name) {
    std::string out(base);
    // "C:\" and "Temp" give "C:\Temp" with no doubled separator. An empty base gets none either,
    // as a leading one would turn a relative name into a path from the drive's root.
    if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
    out += name;
    return out;
}

platform::AppLocations windows_app_locations(const WindowsKnownFolders& folders,
                                             const EnvironmentLookup& environment) {
    using platform::RegistryRoot;
    using platform::RegistryView;
    platform::AppLocations at;
    at.home = folders.profile;

    // The 64-bit machine-wide entries first, so they win over the 32-bit ones and the user's.
    const std::string key(kUninstallKeyPath);
    at.packages.uninstall_keys = {{RegistryRoot::local_machine, RegistryView::wow64_64, key},
                                  {RegistryRoot::local_machine, RegistryView::wow64_32, key},
                                  {RegistryRoot::current_user, RegistryView::none, key}};

    const auto& local = folders.local_app_data;
    const auto& roaming = folders.roaming_app_data;
    auto below = [](const std::optional<std::string>& base,
                    std::initializer_list<std::string_view> names) -> std::optional<std::string> {
        // A missing base stays missing; joining onto an empty text instead would yield a relative
        // path such as "Programs".
        if (!base) return std::nullopt;
        std::string path = *base;
        for (auto name : names) path = windows_join(path, name);
        return path;
    };
    at.packaged.windows_apps = below(local, {"Microsoft", "WindowsApps"}).value_or("");

    auto set = [&](std::string_view name) -> std::optional<std::string> {
        auto value = environment(name);
        // A variable set to nothing counts as unset, so no empty path enters the lists.
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    // On a 64-bit system "ProgramFiles" and "ProgramW6432" usually name the same folder; the
    // roots keep it once.
    for (std::string_view name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"})
        if (auto folder = set(name)) at.program_root_candidates.push_back(std::move(*folder));
    if (auto programs = below(local, {"Programs"}))
        at.program_root_candidates.push_back(std::move(*programs));

    const auto program_data = set("ProgramData");
    auto place = [&](const std::optional<std::string>& path, const char* kind) {
        if (path) at.leftover_places.push_back({*path, kind});
    };
    place(roaming, "Roaming data");
    place(local, "Local data");
    // Already a program root candidate above; listed here too, it is also searched for leftovers,
    // and the removal rule counts it as shared and so keeps the folder itself.
    place(below(local, {"Programs"}), "Local install");
    place(below(local, {"Temp"}), "Temporary files");
    place(program_data, "Shared data");
    place(folders.profile, "Profile folder");
    place(below(roaming, {"Microsoft", "Windows", "Start Menu", "Programs"}),
          "Start menu shortcut");

    // The removal rule allows what lies strictly below these, not the folders themselves. The loop
    // holds pointers to the optionals, hence the double dereference.
    for (const auto* folder : {&roaming, &local, &program_data, &folders.profile})
        if (*folder) at.removal_folders.push_back(**folder);

    // The user's own folders, and the profile's folders of the same kind under their usual
    // names besides, in case the service could not name one.
    at.personal_folders = folders.personal;
    // Names the service already gave may repeat here, which is harmless: the removal rule only
    // asks whether any entry matches, and leaves out those it cannot resolve.
    if (folders.profile) {
        for (std::string_view name :
             {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Favorites",
              "Links", "Contacts", "Saved Games", "Searches", "3D Objects", "OneDrive"})
            at.personal_folders.push_back(windows_join(*folders.profile, name));
    }
    return at;
}

}  // namespace quillbay
