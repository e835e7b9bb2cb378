// The Windows application rules on plain data, run in every build: how a registry value's bytes
// are read, where the rules look on Windows and what marks a program.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/apps/program_file.hpp"
#include "core/apps/windows_places.hpp"
#include "core/platform/portable/registry_value.hpp"

namespace quillbay {
namespace {

// Each 16-bit unit becomes two bytes, low byte first: 'T' (0x0054) gives 54 00. No terminator is
// added, so a case that wants one has to carry it in its own text, and a surrogate pair goes
// through as two separate units.
std::vector<std::uint8_t> utf16le(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xff));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// The bytes are written out by hand, so no registry is opened. Text types have to answer with text
// and 32-bit numbers with a number; for the rest the answer is an empty optional, however readable
// the bytes are.
TEST(RegistryValueData, StringsNumbersAndOtherTypes) {
    using T = RegistryType;
    struct Case {
        const char* what;
        T type;
        std::vector<std::uint8_t> data;
        std::optional<RawRegistryValue> value;
    };
    // Both helpers wrap the expected value in a filled optional. That keeps an empty string, which
    // is a value, apart from std::nullopt, which means the data could not be read.
    auto text = [](std::u16string s) { return std::optional<RawRegistryValue>(std::move(s)); };
    auto number = [](std::uint32_t n) { return std::optional<RawRegistryValue>(n); };
    // Nine bytes: four whole units and half of a fifth. The expected text is "Tool", so the stray
    // byte may neither be padded into an 'A' nor make the whole value fail.
    std::vector<std::uint8_t> odd = utf16le(u"Tool");
    odd.push_back(0x41);
    // Texts with NULs are built with an explicit length, because a bare literal would end at its
    // first NUL. "one\0two\0\0" is 9 units: the closing NULs go and the one between the strings
    // turns into a line feed. The bytes 00 08 00 00 are 0x0800 = 2048 read low byte first, and the
    // big-endian case reaches the same number from 00 00 08 00.
    const Case cases[] = {
        {"string with its NUL", T::sz, utf16le(std::u16string(u"Tool\0", 5)), text(u"Tool")},
        {"string without NUL", T::sz, utf16le(u"Tool"), text(u"Tool")},
        {"several trailing NULs", T::sz, utf16le(std::u16string(u"Tool\0\0\0", 7)), text(u"Tool")},
        {"a NUL inside stays", T::sz, utf16le(std::u16string(u"a\0b\0", 4)),
         text(std::u16string(u"a\0b", 3))},
        {"empty string", T::sz, {}, text(u"")},
        {"odd last byte dropped", T::sz, odd, text(u"Tool")},
        {"expandable, as stored", T::expand_sz, utf16le(std::u16string(u"%ProgramFiles%\\x\0", 17)),
         text(u"%ProgramFiles%\\x")},
        {"multi-string joined", T::multi_sz, utf16le(std::u16string(u"one\0two\0\0", 9)),
         text(u"one\ntwo")},
        {"multi-string of one", T::multi_sz, utf16le(std::u16string(u"one\0\0", 5)), text(u"one")},
        {"surrogate pair kept", T::sz, utf16le(u"\U0001F600"), text(u"\U0001F600")},
        {"dword", T::dword, {0x00, 0x08, 0x00, 0x00}, number(2048)},
        {"dword, extra bytes", T::dword, {0x01, 0x00, 0x00, 0x00, 0xff}, number(1)},
        {"short dword", T::dword, {0x01, 0x00}, std::nullopt},
        {"big-endian dword", T::dword_big_endian, {0x00, 0x00, 0x08, 0x00}, number(2048)},
        {"binary", T::binary, {0x01, 0x00, 0x00, 0x00}, std::nullopt},
        {"qword", T::qword, {1, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"no type", T::none, utf16le(u"Tool"), std::nullopt},
        {"link", T::link, utf16le(u"Tool"), std::nullopt},
    };
    // The decoder takes the type as a plain 32-bit number, so the enum value is cast before the
    // call.
    for (const auto& c : cases)
        EXPECT_EQ(decode_registry_value(static_cast<std::uint32_t>(c.type), c.data), c.value)
            << c.what;
    // A number that stands for none of the types in the table has to give no value, even with good
    // text behind it.
    EXPECT_EQ(decode_registry_value(99, utf16le(u"Tool")), std::nullopt);
}

// Takes the place of the process environment, so the expected places don't depend on the machine
// running the test.
struct Environment {
    // std::less<> lets find() take the string_view as it is. Names are compared exactly, so they
    // must be spelled here just as the rules ask for them.
    std::map<std::string, std::string, std::less<>> vars;
    EnvironmentLookup lookup() const {
        // The function keeps a pointer to this object, which therefore has to outlive it. A
        // variable set to "" comes back as an empty string and not as nullopt, so the rules must
        // deal with both.
        return [this](std::string_view name) -> std::optional<std::string> {
            auto it = vars.find(name);
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
    }
};

TEST(WindowsPlaces, EveryPlaceFromTheKnownFoldersAndEnvironment) {
    // The videos folder lies on another drive than the profile, so it can't be found by adding a
    // name to the home path.
    WindowsKnownFolders known{"C:\\Users\\ann",
                              "C:\\Users\\ann\\AppData\\Roaming",
                              "C:\\Users\\ann\\AppData\\Local",
                              {"D:\\Media\\Videos", "C:\\Users\\Public"}};
    // ProgramFiles and ProgramW6432 hold the same path on purpose; it is expected twice among the
    // root candidates below.
    Environment env{{{"ProgramFiles", "C:\\Program Files"},
                     {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                     {"ProgramW6432", "C:\\Program Files"},
                     {"ProgramData", "C:\\ProgramData"},
                     {"SystemRoot", "C:\\Windows"}}};
    auto at = windows_app_locations(known, env.lookup());

    EXPECT_EQ(at.home, "C:\\Users\\ann");
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    using platform::RegistryRoot;
    using platform::RegistryView;
    ASSERT_EQ(at.packages.uninstall_keys.size(), 3u);
    // Compared by index, so the order counts as well: the two machine views come before the user's
    // key, which is read without a view. The path is the same for the three.
    const std::pair<RegistryRoot, RegistryView> views[] = {
        {RegistryRoot::local_machine, RegistryView::wow64_64},
        {RegistryRoot::local_machine, RegistryView::wow64_32},
        {RegistryRoot::current_user, RegistryView::none}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(at.packages.uninstall_keys[i].root, views[i].first) << i;
        EXPECT_EQ(at.packages.uninstall_keys[i].view, views[i].second) << i;
        EXPECT_EQ(at.packages.uninstall_keys[i].path, key) << i;
    }
    EXPECT_EQ(at.packaged.windows_apps, "C:\\Users\\ann\\AppData\\Local\\Microsoft\\WindowsApps");
    EXPECT_TRUE(at.packaged.flatpak.empty());
    EXPECT_EQ(at.packaged.snap, "");
    // Repeats are taken away when the roots are read from disk, component by component.
    EXPECT_EQ(at.program_root_candidates,
              (std::vector<std::string>{"C:\\Program Files", "C:\\Program Files (x86)",
                                        "C:\\Program Files",
                                        "C:\\Users\\ann\\AppData\\Local\\Programs"}));

    // Each place is flattened to "kind=path", so one comparison covers label, path and order.
    // Several paths are derived: the local folder plus "\Temp" gives the temporary files.
    std::vector<std::string> places;
    for (const auto& p : at.leftover_places) places.push_back(p.kind + "=" + p.path);
    EXPECT_EQ(places,
              (std::vector<std::string>{
                  "Roaming data=C:\\Users\\ann\\AppData\\Roaming",
                  "Local data=C:\\Users\\ann\\AppData\\Local",
                  "Local install=C:\\Users\\ann\\AppData\\Local\\Programs",
                  "Temporary files=C:\\Users\\ann\\AppData\\Local\\Temp",
                  "Shared data=C:\\ProgramData", "Profile folder=C:\\Users\\ann",
                  "Start menu shortcut=C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\"
                  "Start Menu\\Programs"}));
    // Four of the seven places above. The install, temporary and Start menu folders are left out
    // here; they lie inside the local or roaming folder.
    EXPECT_EQ(at.removal_folders, (std::vector<std::string>{"C:\\Users\\ann\\AppData\\Roaming",
                                                            "C:\\Users\\ann\\AppData\\Local",
                                                            "C:\\ProgramData", "C:\\Users\\ann"}));
    // Where the service puts them, and the profile's usual ones in case it named none.
    ASSERT_GE(at.personal_folders.size(), 4u);
    EXPECT_EQ(at.personal_folders[0], "D:\\Media\\Videos");
    EXPECT_EQ(at.personal_folders[1], "C:\\Users\\Public");
    // The usual folders may stand anywhere in the list, so they are searched for and not compared
    // by index.
    for (const char* usual :
         {"C:\\Users\\ann\\Videos", "C:\\Users\\ann\\Documents", "C:\\Users\\ann\\OneDrive"})
        EXPECT_NE(std::find(at.personal_folders.begin(), at.personal_folders.end(), usual),
                  at.personal_folders.end())
            << usual;
    EXPECT_TRUE(at.icons.theme_dirs.empty());
}

TEST(WindowsPlaces, UnknownFoldersAndUnsetVariablesLeaveTheirPlacesOut) {
    // Here only the labels of the leftover places are compared, which is enough to show which ones
    // were left out.
    struct Case {
        const char* what;
        WindowsKnownFolders known;
        Environment env;
        std::vector<std::string> roots;
        std::vector<std::string> kinds;
        std::vector<std::string> removal;
        std::string windows_apps;
    };
    // An empty ProgramFiles counts like an unset one, so D:\Apps32 is the only root in that case.
    // "L:\" already ends in a separator, and joining must not add a second: "L:\Programs". The
    // forward slash in "C:/ProgramData" is kept as given.
    const Case cases[] = {
        {"nothing known", {}, {}, {}, {}, {}, ""},
        {"only the 32-bit program folder, set empty variables",
         {},
         {{{"ProgramFiles(x86)", "D:\\Apps32"}, {"ProgramFiles", ""}, {"ProgramData", ""}}},
         {"D:\\Apps32"},
         {},
         {},
         ""},
        {"local data folder only",
         {std::nullopt, std::nullopt, "L:\\", {}},
         {},
         {"L:\\Programs"},
         {"Local data", "Local install", "Temporary files"},
         {"L:\\"},
         "L:\\Microsoft\\WindowsApps"},
        {"profile and shared data",
         {"C:\\Users\\bo", std::nullopt, std::nullopt, {}},
         {{{"ProgramData", "C:/ProgramData"}}},
         {},
         {"Shared data", "Profile folder"},
         {"C:/ProgramData", "C:\\Users\\bo"},
         ""},
    };
    for (const auto& c : cases) {
        auto at = windows_app_locations(c.known, c.env.lookup());
        std::vector<std::string> kinds;
        for (const auto& p : at.leftover_places) kinds.push_back(p.kind);
        EXPECT_EQ(at.program_root_candidates, c.roots) << c.what;
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(at.removal_folders, c.removal) << c.what;
        EXPECT_EQ(at.packaged.windows_apps, c.windows_apps) << c.what;
        // The Uninstall keys depend on neither folders nor variables, so all three are there even
        // when nothing is known.
        EXPECT_EQ(at.packages.uninstall_keys.size(), 3u) << c.what;
    }
}

// Something has to stand before the extension: ".exe" alone is no program, while "..exe" has a dot
// in front and is one. The extension must also end the name, so a trailing space or a further
// ".txt" rules it out.
TEST(WindowsProgramFile, ExeExtensionInAnyLetterCase) {
    const std::pair<const char*, bool> cases[] = {
        {"tool.exe", true},  {"tool.EXE", true},   {"Tool.ExE", true},   {"a.b.exe", true},
        {"..exe", true},     {".exe", false},      {"exe", false},       {"tool.exe.txt", false},
        {"tool.ex", false},  {"tool.exee", false}, {"tool.exe ", false}, {"tool.", false},
        {"tool.com", false}, {"", false},          {"TOOL.EXE", true},   {"tool.éxe", false},
    };
    for (auto [name, program] : cases) EXPECT_EQ(has_exe_extension(name), program) << name;
}

}  // namespace
}  // namespace quillbay
