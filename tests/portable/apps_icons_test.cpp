// Application icons: which pictures may be sent, and the command's answer.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "core/apps/application_icons.hpp"
#include "core/apps/icon_image.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using testing::png;

// The size is read from the PNG header, where width and height end at byte 24; 23 bytes are
// therefore too few. The GIF text is longer than that, so it is refused for its signature and not
// its length.
TEST(IconImage, PngSizeAndBase64) {
    auto size = png_size(png(48, 32));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 48u);
    EXPECT_EQ(size->height, 32u);
    EXPECT_FALSE(png_size(png(48, 32).substr(0, 23)));
    EXPECT_FALSE(png_size("GIF89a............................"));
    // Inputs of one, two and three bytes cover both paddings and none. The last has bytes above
    // 0x7F and a zero byte, which the explicit length of 3 keeps in the string.
    for (auto [in, out] :
         std::map<std::string, std::string>{{"", ""},
                                            {"f", "Zg=="},
                                            {"fo", "Zm8="},
                                            {"foo", "Zm9v"},
                                            {"foob", "Zm9vYg=="},
                                            {std::string("\xff\xfe\x00", 3), "//4A"}})
        EXPECT_EQ(base64(in), out) << in;
}

// A PNG may be at most 64 pixels on either side: 64 by 64 passes, 65 by 64 does not, and a zero
// size is refused too. An SVG is recognised even behind an XML declaration, and other text gives
// no URL.
TEST(IconImage, SmallPngsAndSvgsOnly) {
    EXPECT_EQ(icon_data_url(png(64, 64)), "data:image/png;base64," + base64(png(64, 64)));
    EXPECT_FALSE(icon_data_url(png(65, 64)));
    EXPECT_FALSE(icon_data_url(png(64, 256)));
    EXPECT_FALSE(icon_data_url(png(0, 0)));
    std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    EXPECT_EQ(icon_data_url(svg), "data:image/svg+xml;base64," + base64(svg));
    EXPECT_FALSE(icon_data_url("root:x:0:0:root:/root:/bin/bash\n"));
}

// In a key that starts with a slash, repeated and trailing slashes and "." parts are removed, but
// a lone root keeps its slash. Other keys, including a Windows path, pass through unchanged.
TEST(ApplicationIcons, KeysAreSpelledOneWay) {
    const std::map<std::string, std::string> cases = {
        {"/opt/app", "/opt/app"},
        {"/opt/app/", "/opt/app"},
        {"/opt/app//////", "/opt/app"},
        {"//opt///app", "/opt/app"},
        {"/opt/./app/.", "/opt/app"},
        {"/opt/../app", "/opt/../app"},  // not resolved: it names what it names
        {"/", "/"},
        {"//", "/"},
        {"firefox-esr", "firefox-esr"},  // a package's name is kept as it is
        {"firefox-esr/", "firefox-esr/"},
        {"C:\\Apps\\", "C:\\Apps\\"},
    };
    for (const auto& [key, form] : cases) EXPECT_EQ(icon_key_form(key), form) << key;
}

TEST(ApplicationIcons, CommandAnswersAnObjectForAnyWellFormedCall) {
    // The command reads the menu entries below the home folder: a fixture's, not the user's.
    testing::TempTree home;
    // Has to be in place before the command runs. `home` is declared first, so the folder outlasts
    // the changed variable.
    testing::ScopedEnv scoped("HOME", home.root());
    AppState state;
    Dispatcher d(command_table(state));
    // A path without an icon is left out of the answer, so unknown and empty paths still give an
    // empty object. A `paths` that is not an array, or is absent, makes the call fail instead.
    EXPECT_EQ(call_and_wait(d, "application_icons", {{"paths", nlohmann::json::array()}}), "{}");
    EXPECT_EQ(call_and_wait(d, "application_icons", {{"paths", {"/no/such/app", ""}}}), "{}");
    EXPECT_FALSE(call_and_wait(d, "application_icons", {{"paths", "x"}}));
    EXPECT_FALSE(call_and_wait(d, "application_icons", nlohmann::json::object()));
}

}  // namespace
}  // namespace quillbay
