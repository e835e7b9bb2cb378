/*
 * Reads the platform's facts about the user's folders once and passes them to the layout rule of
 * the running system. The choice is made at run time by path style, and anything but Windows gets
 * the Linux rule.
 */
#include "core/apps/app_places.hpp"

#include "core/apps/linux_places.hpp"
#include "core/apps/windows_places.hpp"
#include "core/platform/environment.hpp"
#include "core/platform/path_style.hpp"
#include "core/platform/place_facts.hpp"

namespace quillbay {

platform::AppLocations app_locations(const std::optional<std::string>& home) {
    auto facts = platform::place_facts(home);
    if (platform::path_style() == platform::PathStyle::windows) {
        // The Windows rule also receives the environment lookup, as a function it can call for
        // variables by name.
        WindowsKnownFolders folders{std::move(facts.home), std::move(facts.roaming_app_data),
                                    std::move(facts.local_app_data),
                                    std::move(facts.personal_folders)};
        return windows_app_locations(folders, platform::environment_variable);
    }
    return linux_app_locations({std::move(facts.home), std::move(facts.personal_folders),
                                facts.snaps_only_in_snapd_folder});
}

}  // namespace quillbay
