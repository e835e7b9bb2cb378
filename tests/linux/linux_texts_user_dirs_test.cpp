// The desktop's user folders file, read from strings.

#include <gtest/gtest.h>

#include "core/platform/linux/texts/user_dirs.hpp"

namespace quillbay::platform {
namespace {

// Runs parse_user_dirs on text held in strings, with the home folder passed as an argument, so the
// result doesn't depend on the account running the test. A complete localized file comes first,
// then single lines in each form a value can take, then a call without a home. Every folder is an
// optional, and an entry that can't be used leaves it empty instead of raising an error.
TEST(UserDirsText, ReadsTheFileAsTheDesktopWritesIt) {
    const char* text =
        "# This file is written by xdg-user-dirs-update\n"
        "# If you want to change or add directories, just edit the line you're\n"
        "# interested in. All local changes will be retained on the next run.\n"
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n";
    auto dirs = parse_user_dirs(text, "/home/anna");
    EXPECT_EQ(dirs.desktop, "/home/anna/Schreibtisch");
    EXPECT_EQ(dirs.download, "/home/anna/Downloads");
    EXPECT_EQ(dirs.documents, "/home/anna/Dokumente");
    EXPECT_EQ(dirs.pictures, "/home/anna/Bilder");
    EXPECT_EQ(dirs.videos, "/home/anna/Videos");
    EXPECT_EQ(dirs.music, "/home/anna/Musik");
    EXPECT_EQ(dirs.templates, "/home/anna/Vorlagen");
    EXPECT_EQ(dirs.public_share, "/home/anna/Öffentlich");
}

TEST(UserDirsText, EachValueForm) {
    struct Case {
        const char* line;
        std::optional<std::string> desktop;
    };
    // Covers quoting, blanks around the key and value, a trailing "\r", and backslash escapes,
    // where \"hi\" \$5 reads as "hi" $5. A trailing slash is dropped, so $HOME/Bureau/ becomes
    // /home/anna/Bureau. $HOMEWORK shows that $HOME counts only as a whole name, not as a prefix.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"/srv/shared desk\"", "/srv/shared desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau/\"", "/home/anna/Bureau"},
        {"  XDG_DESKTOP_DIR = \"$HOME/Рабочий стол\"  \r", "/home/anna/Рабочий стол"},
        {"XDG_DESKTOP_DIR=$HOME/Desk # unquoted, with a comment", "/home/anna/Desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/say \\\"hi\\\" \\$5\"", "/home/anna/say \"hi\" $5"},
        // "$HOME/" is how the desktop turns a folder off: it then stands for the home itself.
        {"XDG_DESKTOP_DIR=\"$HOME/\"", "/home/anna"},
        {"XDG_DESKTOP_DIR=\"$HOME\"", "/home/anna"},
        // Relative values and other variables would mean a different folder from every directory.
        {"XDG_DESKTOP_DIR=\"Desktop\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/Desktop\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$XDG_DATA_HOME/Desktop\"", std::nullopt},
        {"# XDG_DESKTOP_DIR=\"$HOME/Old\"", std::nullopt},
        {"XDG_DESKTOP_DIR", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the input line in a failure, as all cases share one expectation.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_user_dirs(c.line, "/home/anna").desktop, c.desktop);
    }
}

// With no home to put in, $HOME/Videos must give no folder rather than turn into /Videos at the
// root, while /data/pics stands by itself. One unusable line doesn't stop the next from being
// read.
TEST(UserDirsText, WithoutAHomeOnlyAbsoluteValuesCount) {
    auto dirs =
        parse_user_dirs("XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_PICTURES_DIR=\"/data/pics\"\n", "");
    EXPECT_EQ(dirs.videos, std::nullopt);
    EXPECT_EQ(dirs.pictures, "/data/pics");
}

}  // namespace
}  // namespace quillbay::platform
