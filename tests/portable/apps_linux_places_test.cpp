// The Linux places rule, laid out from plain facts in either build.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/apps/linux_places.hpp"

namespace quillbay {
namespace {

using Strings = std::vector<std::string>;

// Reduces the list to path and kind, so one comparison checks a whole list together with its
// order, and a mismatch prints readable strings.
std::vector<std::pair<std::string, std::string>> places(
    const std::vector<platform::LeftoverPlace>& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : list) out.emplace_back(p.path, p.kind);
    return out;
}

// The paths below are spelled with a single slash for both homes, so joining must absorb a
// trailing one: "/home/ann/" plus ".config" gives "/home/ann/.config".
TEST(LinuxPlaces, EverythingOfTheUserBelowTheHomeFolder) {
    // A home written with a trailing "/" gives the same places.
    for (std::string home : {"/home/ann", "/home/ann/"}) {
        SCOPED_TRACE(home);
        auto at = linux_app_locations({home, {"/home/ann/Filme", "/srv/music"}, false});
        // The home itself is handed back as it was written, so with "/home/ann/" the slash stays.
        // The lists below that contain the home folder expect that same spelling.
        EXPECT_EQ(at.home, home);
        // The extra parentheses around the list keep the preprocessor from taking its commas as
        // separators between macro arguments.
        EXPECT_EQ(at.packaged.flatpak,
                  (Strings{"/home/ann/.local/share/flatpak/app", "/var/lib/flatpak/app"}));
        EXPECT_EQ(at.program_root_candidates,
                  (Strings{"/opt", "/home/ann/.local/opt", "/home/ann/Applications"}));
        // Order is compared too. The path .local/state appears twice under different kinds, so a
        // path alone does not identify a row here.
        EXPECT_EQ(places(at.leftover_places),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"/home/ann/.config", "Settings"},
                      {"/home/ann/.local/share", "Local data"},
                      {"/home/ann/.local/state", "State"},
                      {"/home/ann/.local/opt", "Local install"},
                      {"/home/ann/.cache", "Cache"},
                      {"/home/ann/.local/state", "Local state"},
                      {"/tmp", "Temporary files"},
                      {"/var/lib", "Shared data"},
                      {home, "Profile folder"},
                      {"/home/ann/.local/share/applications", "Menu entry"},
                      {"/home/ann/.config/autostart", "Autostart entry"}}));
        // Narrower than the leftover places: /var/lib is searched but absent here, and
        // .local/state appears once. .local/opt has no row of its own, though it lies below the
        // home folder.
        EXPECT_EQ(at.removal_folders,
                  (Strings{"/home/ann/.config", "/home/ann/.local/share", "/home/ann/.cache",
                           "/home/ann/.local/state", "/tmp", home}));
        // The caller's personal folders pass through unchanged, including one that lies outside
        // the home folder.
        EXPECT_EQ(at.personal_folders, (Strings{"/home/ann/Filme", "/srv/music"}));
        EXPECT_EQ(at.icons.theme_dirs,
                  (Strings{"/home/ann/.local/share/icons", "/usr/share/icons"}));
        EXPECT_EQ(at.icons.desktop_dirs,
                  (Strings{"/home/ann/.local/share/applications", "/usr/share/applications"}));
        EXPECT_EQ(at.flatpak_data, "/home/ann/.var/app");
        EXPECT_EQ(at.snap_data, "/home/ann/snap");
        EXPECT_EQ(at.user_menu_entries, "/home/ann/.local/share/applications");
        EXPECT_EQ(at.user_autostart, "/home/ann/.config/autostart");
        EXPECT_EQ(at.user_icons, "/home/ann/.local/share/icons");
        // The home folder accounts for two of the six: the test without a home expects the other
        // four.
        EXPECT_EQ(at.menu_entry_dirs.size(), 6u);
        EXPECT_EQ(at.menu_entry_dirs[1],
                  "/home/ann/.local/share/flatpak/exports/share/applications");
        EXPECT_EQ(places(at.data_places), (std::vector<std::pair<std::string, std::string>>{
                                              {"/home/ann/.config", "Settings"},
                                              {"/home/ann/.local/share", "Local data"},
                                              {"/home/ann/.cache", "Cache"}}));
        // These name Flatpak's whole folder, not the "app" folder inside it that the packaged
        // places use.
        EXPECT_EQ(at.managed_folders, (Strings{"/home/ann/.local/share/flatpak", "/var/lib/flatpak",
                                               "/snap", "/var/lib/snapd"}));
    }
}

// Without a home folder nothing of the user's is named, and removal is allowed in /tmp alone.
TEST(LinuxPlaces, WithoutAHomeOnlyTheSystemsPlaces) {
    // The personal folders are given separately from the home, so /srv/music must survive although
    // the home is missing.
    auto at = linux_app_locations({std::nullopt, {"/srv/music"}, false});
    EXPECT_FALSE(at.home);
    EXPECT_EQ(at.packaged.flatpak, Strings{"/var/lib/flatpak/app"});
    EXPECT_EQ(at.program_root_candidates, Strings{"/opt"});
    EXPECT_EQ(places(at.leftover_places),
              (std::vector<std::pair<std::string, std::string>>{{"/tmp", "Temporary files"},
                                                                {"/var/lib", "Shared data"}}));
    EXPECT_EQ(at.removal_folders, Strings{"/tmp"});
    EXPECT_EQ(at.personal_folders, Strings{"/srv/music"});
    EXPECT_EQ(at.icons.theme_dirs, Strings{"/usr/share/icons"});
    EXPECT_EQ(at.icons.desktop_dirs, Strings{"/usr/share/applications"});
    // These fields are plain strings, so an unknown home shows as an empty string and code using
    // them has to test for that before joining a name to it.
    for (const auto* field : {&at.flatpak_data, &at.snap_data, &at.user_menu_entries,
                              &at.user_autostart, &at.user_icons})
        EXPECT_EQ(*field, "");
    EXPECT_EQ(at.menu_entry_dirs,
              (Strings{"/usr/share/applications", "/usr/local/share/applications",
                       "/var/lib/flatpak/exports/share/applications",
                       "/var/lib/snapd/desktop/applications"}));
    EXPECT_TRUE(at.data_places.empty());
    EXPECT_EQ(at.managed_folders, (Strings{"/var/lib/flatpak", "/snap", "/var/lib/snapd"}));
    EXPECT_EQ(at.packages.status_file, "/var/lib/dpkg/status");
}

TEST(LinuxPlaces, MountedSnapsWhereTheSystemKeepsThem) {
    // The flag alone differs between the two rows. It moves the folder of mounted snaps from /snap
    // to /var/lib/snapd/snap.
    for (auto [only_snapd, snap] :
         std::vector<std::pair<bool, const char*>>{{false, "/snap"}, {true, "/var/lib/snapd/snap"}})
        EXPECT_EQ(linux_app_locations({"/home/ann", {}, only_snapd}).packaged.snap, snap);
}

}  // namespace
}  // namespace quillbay
