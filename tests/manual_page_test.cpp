// The manual page keeps up with the program: every command the dispatcher knows has an entry.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/commands.hpp"

namespace quillbay {
namespace {

TEST(ManualPage, DocumentsEveryCommand) {
    std::ifstream in(QUILLBAY_SOURCE_DIR "/docs/quillbay.1");
    ASSERT_TRUE(in) << "docs/quillbay.1 is missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    AppState state;
    for (const auto& command : command_table(state)) {
        // roff needs no escapes for these names; each entry starts a line with the bold name.
        bool documented = page.find("\n.B " + command.name + "\n") != std::string::npos ||
                          page.find("\n.B " + command.name + " ") != std::string::npos ||
                          page.find(command.name + "\\fR,") != std::string::npos ||
                          page.find("\\fB" + command.name + "\n") != std::string::npos;
        EXPECT_TRUE(documented) << command.name << " has no entry in docs/quillbay.1";
    }
}

}  // namespace
}  // namespace quillbay
