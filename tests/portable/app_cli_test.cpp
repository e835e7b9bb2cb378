// The program's command line as a user meets it: help, version and usage errors.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage.hpp"
#include "core/bridge/command_listing.hpp"
#include "core/commands.hpp"
#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

// The program with nothing of the test's environment but a PATH (and on Windows the system
// folder, which every program there is given).
testing::ProgramRun run(std::vector<std::string> args) {
    args.insert(args.begin(), QUILLBAY_BIN);
#ifdef _WIN32
    const char* system_root = std::getenv("SystemRoot");
    const std::string root = system_root ? system_root : "C:\\windows";
    const std::vector<std::string> env = {"PATH=" + root + "\\system32", "SystemRoot=" + root};
#else
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
#endif
    return testing::run_program(args, env, testing::Env::only_given);
}

TEST(ProgramUsage, HelpListsEveryFormAndVersionIsTheProducts) {
    auto help = run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* form : {"quillbay ", "quillbay serve [--port N] [--no-open]",
                             "quillbay call NAME [JSON-ARGS]", "--version"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form << " missing from:\n" << help.out;

    auto version = run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "quillbay 0.4.1\n");
}

// A shell user finds the commands without the manual: the listing is the table's, line for line.
TEST(ProgramUsage, CommandsAreListedWithTheirArguments) {
    AppState state;
    const auto table = command_table(state);
    const std::string listing = command_listing(table);

    auto list = run({"call", "--list"});
    EXPECT_EQ(list.exit_code, 0) << list.err;
    EXPECT_EQ(list.out, listing);

    auto bare = run({"call"});
    EXPECT_EQ(bare.exit_code, 2);
    EXPECT_TRUE(bare.out.empty()) << bare.out;
    EXPECT_TRUE(bare.err.starts_with("usage: quillbay call NAME [JSON-ARGS]\n")) << bare.err;
    EXPECT_TRUE(bare.err.ends_with("\n" + listing)) << bare.err;

    auto help = run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const auto& command : table)
        EXPECT_NE(help.out.find("\n  " + command_listing_line(command) + "\n"), std::string::npos)
            << command.name << " missing from:\n"
            << help.out;
    EXPECT_NE(help.out.find(kSearchScopeNote), std::string::npos) << help.out;

    // The commands whose names come from another system say what they do on this one.
    const std::pair<std::string, std::string> notes[] = {
        {"reveal_in_finder {\"path\": text}", "(shows the item in the file manager)"},
        {"has_full_disk_access", "(always true: "},
        {"open_full_disk_access_settings", "(does nothing and answers null: "},
        {"is_translocated", "(always false: "},
    };
    for (const auto& [synopsis, note] : notes) {
        EXPECT_NE(list.out.find("\n" + synopsis + "  " + note), std::string::npos)
            << synopsis << " says nothing of what it does here:\n"
            << list.out;
        EXPECT_NE(help.out.find("\n  " + synopsis + "  " + note), std::string::npos) << help.out;
    }

    // "--list" is only an option in its own place; with arguments after it, it is a name.
    auto odd = run({"call", "--list", "{}"});
    EXPECT_EQ(odd.exit_code, 2);
    EXPECT_EQ(odd.err, "Unknown command: --list\n");
}

TEST(ProgramUsage, UsageErrorsExitTwoWithoutStartingAnything) {
    const std::vector<std::string> cases[] = {
        {"--frobnicate"},           {"serve", "--port"},        {"serve", "--port", "65536"},
        {"serve", "--port", "80x"}, {"serve", "--open-sesame"}, {"call"},
        {"/tmp", "/srv"},           {"serve", "/tmp", "/srv"},  {"sftp://host/folder"},
        // Words that are neither an option, a command nor a folder that is there: no window on a
        // folder named "help", and the program itself is a file, not a folder.
        {"help"},                   {"--", "help"},             {QUILLBAY_BIN},
        {"--version", "extra"},     {"--help", "me"},           {"-h", "--version"},
    };
    for (const auto& args : cases) {
        auto r = run(args);
        EXPECT_EQ(r.exit_code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
    auto help = run({"help"});
    EXPECT_TRUE(help.err.starts_with(
        "quillbay: 'help' is not a command, an option or an existing folder\nusage: "))
        << help.err;
    auto extra = run({"--version", "extra"});
    EXPECT_TRUE(extra.err.starts_with(
        "quillbay: --version takes no arguments, but was given 'extra'\nusage: "))
        << extra.err;
}

// Each argument arrives as one, whatever it holds: on Windows the command line is one text the
// program splits again, so blanks, quotes and backslashes must survive the quoting.
TEST(ProgramUsage, ArgumentsReachTheProgramIntact) {
    const std::string names[] = {
        "two words",  "say \"hi\"", "C:\\Program Files\\",
        "a\\\\\"b",   "tab\there",  "\\\\",
        "trailing\\", "\"",         "dépôt ✓",
        "x",          "",
    };
    for (const auto& name : names) {
        auto r = run({"call", name});
        EXPECT_EQ(r.exit_code, 2) << name;
        EXPECT_EQ(r.err, "Unknown command: " + name + "\n");
    }
}

}  // namespace
}  // namespace quillbay
