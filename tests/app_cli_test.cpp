// The program's command line as a user meets it: help, version and usage errors.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillbay {
namespace {

// Holds what one run of the built program leaves behind, which the tests compare with the expected
// text and exit code. status stays -1 when a pipe cannot be made, the spawn fails or the child is
// ended by a signal, so such a run cannot pass for an exit code, which is 0 to 255.
struct Run {
    int status = -1;
    std::string out, err;
};

std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    // End of file comes once no process holds the write end, so run() closes its own copies before
    // draining; with one left open this loop would wait forever.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
}

// Output is small, so reading one pipe to its end before the other cannot block the child.
Run run(std::vector<std::string> args) {
    Run result;
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    args.insert(args.begin(), QUILLBAY_BIN);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets PATH and nothing else, so the tester's own settings cannot change the
    // answers.
    char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    pid_t pid;
    int spawned = posix_spawn(&pid, QUILLBAY_BIN, &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    result.out = drain(out[0]);
    result.err = drain(err[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

TEST(ProgramUsage, HelpListsEveryFormAndVersionIsTheProducts) {
    auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* form : {"quillbay ", "quillbay serve [--port N] [--no-open]",
                             "quillbay call NAME [JSON-ARGS]", "--version"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form << " missing from:\n" << help.out;

    auto version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quillbay 0.4.1\n");
}

TEST(ProgramUsage, UsageErrorsExitTwoWithoutStartingAnything) {
    // 65536 is one past the highest port, and 80x starts as a number but does not end as one.
    const std::vector<std::string> cases[] = {
        {"--frobnicate"},           {"serve", "--port"},        {"serve", "--port", "65536"},
        {"serve", "--port", "80x"}, {"serve", "--open-sesame"}, {"call"},
        {"/tmp", "/srv"},           {"serve", "/tmp", "/srv"},  {"sftp://host/folder"},
    };
    for (const auto& args : cases) {
        auto r = run(args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace quillbay
