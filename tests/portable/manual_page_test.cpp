// The manual page keeps up with the program: its COMMANDS section lists every command the
// dispatcher knows, each with the arguments the command line's listing shows, and nothing else.

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bridge/command_listing.hpp"
#include "core/commands.hpp"

namespace quillbay {
namespace {

// The tag lines of the COMMANDS section's entries (the line after each .TP), with the font
// changes taken out, split where one tag names several commands.
std::vector<std::string> documented_commands(const std::string& page) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> entries;
    bool in_commands = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH ")) in_commands = lines[i] == ".SH COMMANDS";
        if (!in_commands || lines[i] != ".TP" || i + 1 >= lines.size()) continue;
        std::string tag = lines[i + 1];
        for (const char* font : {"\\fR", "\\fB", "\\fI"})
            for (auto at = tag.find(font); at != std::string::npos; at = tag.find(font))
                tag.erase(at, 3);
        if (tag.find('{') != std::string::npos) {
            entries.push_back(tag);
            continue;
        }
        std::size_t from = 0;
        for (auto comma = tag.find(", "); comma != std::string::npos;
             from = comma + 2, comma = tag.find(", ", from))
            entries.push_back(tag.substr(from, comma - from));
        entries.push_back(tag.substr(from));
    }
    return entries;
}

TEST(ManualPage, ListsEveryCommandAsTheCommandLineDoes) {
    std::ifstream in(QUILLBAY_SOURCE_DIR "/docs/quillbay.1");
    ASSERT_TRUE(in) << "docs/quillbay.1 is missing";
    std::stringstream text;
    text << in.rdbuf();
    const auto entries = documented_commands(text.str());
    const std::set<std::string> documented(entries.begin(), entries.end());
    EXPECT_EQ(documented.size(), entries.size()) << "a command has two entries";

    AppState state;
    std::set<std::string> listed;
    for (const auto& command : command_table(state)) listed.insert(command_synopsis(command));
    for (const auto& line : listed)
        EXPECT_TRUE(documented.contains(line)) << "docs/quillbay.1 has no entry \"" << line << "\"";
    for (const auto& entry : documented)
        EXPECT_TRUE(listed.contains(entry))
            << "docs/quillbay.1 lists \"" << entry << "\", which the program does not";
}

}  // namespace
}  // namespace quillbay
