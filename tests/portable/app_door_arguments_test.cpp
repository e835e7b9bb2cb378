// The desktop doors' arguments, read the same way on every system.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/door_arguments.hpp"

namespace quillbay {
namespace {

// Runs the parser on a word list the way main would hand it over: the program name goes in front,
// so the first word under test sits at index 1. The list is taken by value, so a case's own list
// stays as written. No null pointer follows the last word, which leaves the count as the only mark
// of the end.
std::expected<DoorArguments, std::string> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quillbay");
    return parse_door_arguments(static_cast<int>(args.size()), args.data());
}

TEST(DoorArguments, ReadsTheWindowAndServeForms) {
    struct Case {
        std::vector<const char*> args;
        bool serve;
        // No port given and port 0 are different answers: plain "serve" expects an empty value,
        // "--port" "0" expects 0.
        std::optional<std::uint16_t> port;
        bool open_browser;
        std::optional<std::string> folder;
    };
    // A word after "--" is a folder even when it looks like an option: in the last case
    // "--no-open" becomes the folder and open_browser stays true.
    const Case cases[] = {
        {{}, false, std::nullopt, true, std::nullopt},
        {{"C:\\Users\\Ann"}, false, std::nullopt, true, "C:\\Users\\Ann"},
        {{"--", "-odd"}, false, std::nullopt, true, "-odd"},
        {{"serve"}, true, std::nullopt, true, std::nullopt},
        {{"serve", "--no-open", "--port", "0"}, true, 0, false, std::nullopt},
        {{"serve", "--port=8080", "/srv"}, true, 8080, true, "/srv"},
        {{"serve", "--port", "65535", "--", "--no-open"}, true, 65535, true, "--no-open"},
    };
    for (const auto& c : cases) {
        auto got = parse(c.args);
        ASSERT_TRUE(got) << got.error();
        EXPECT_EQ(got->serve, c.serve);
        EXPECT_EQ(got->options.port, c.port);
        EXPECT_EQ(got->options.open_browser, c.open_browser);
        EXPECT_EQ(got->folder, c.folder);
        // The folder comes back in its own field, so start_path stays empty even in the cases that
        // name one.
        EXPECT_TRUE(got->options.start_path.empty());
    }
}

TEST(DoorArguments, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // 65536 is one past what the 16-bit port can hold, and "8o" must fail as a whole instead of
    // being read as 8.
    const Case cases[] = {
        {{"serve", "--port"}, "--port needs a number"},
        {{"serve", "--port", "65536"}, "--port needs a number from 0 to 65535"},
        {{"serve", "--port=-1"}, "--port needs a number from 0 to 65535"},
        {{"serve", "--port", "8o"}, "--port needs a number from 0 to 65535"},
        {{"serve", "--open"}, "unknown argument '--open'"},
        {{"serve", "a", "b"}, "only one folder can be opened at a time"},
        {{"a", "b"}, "only one folder can be opened at a time"},
    };
    for (const auto& c : cases) {
        auto got = parse(c.args);
        ASSERT_FALSE(got) << c.error;
        EXPECT_EQ(got.error(), c.error);
    }
}

// A folder argument that is an address names no local folder; a drive letter is no scheme.
TEST(DoorArguments, UrlSchemeOfAnArgument) {
    // One letter before the colon is taken for a drive, with or without a backslash after it. A
    // leading digit, a blank, a slash before the colon or nothing before it also rule out a
    // scheme.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"sftp://host/folder", "sftp"}, {"file:///tmp", "file"},       {"svn+ssh://h/x", "svn+ssh"},
        {"C:\\Users", std::nullopt},    {"C:relative", std::nullopt},  {"/tmp/a:b", std::nullopt},
        {"1ab://x", std::nullopt},      {"my folder:x", std::nullopt}, {"plain", std::nullopt},
        {":x", std::nullopt},
    };
    for (const auto& [arg, scheme] : cases) EXPECT_EQ(url_scheme(arg), scheme) << arg;
}

}  // namespace
}  // namespace quillbay
