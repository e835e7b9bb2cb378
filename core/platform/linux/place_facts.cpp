/*
 * Gathers facts about the home folder, the personal folders and the place of snaps.
 */
#include "core/platform/place_facts.hpp"

#include <sys/stat.h>

#include "core/platform/linux/personal_folders.hpp"

namespace quillbay::platform {
namespace {

bool is_folder(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

PlaceFacts place_facts(const std::optional<std::string>& home) {
    PlaceFacts facts;
    facts.home = home;
    facts.personal_folders = personal_folders(home);
    // stat follows links, so a /snap that links to an existing folder counts as one and makes this
    // false.
    facts.snaps_only_in_snapd_folder = !is_folder("/snap") && is_folder("/var/lib/snapd/snap");
    return facts;
}

}  // namespace quillbay::platform
