#pragma once
// The one way tests start programs (the program under test, or helpers such as a private session
// bus): standard input from /dev/null, standard output and standard error each into a file of
// their own, read back whenever the test asks, so no pipe can fill up and stall the child.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace quillbay::testing {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How a started program's environment is made from the `env` entries ("NAME=value").
enum class Env {
    add_to_own,  // the test's own environment, with these entries added or replaced
    only_given,  // nothing but these entries
};

// A program a test starts. One still running when the test lets go of it is stopped (SIGTERM)
// and waited for.
class StartedProgram {
  public:
    // `argv[0]` is a path, or a name looked up on the test's own PATH.
    explicit StartedProgram(std::vector<std::string> argv, std::vector<std::string> env = {},
                            Env mode = Env::add_to_own) {
        out_path_ = temp_file("out");
        err_path_ = temp_file("err");
        std::vector<std::string> environment = mode == Env::only_given ? env : merged(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path_.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path_.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        for (auto& e : environment) envp.push_back(e.data());
        args.push_back(nullptr);
        envp.push_back(nullptr);
        if (::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StartedProgram() {
        if (running()) {
            ::kill(pid_, SIGTERM);
            wait();
        }
        std::error_code ec;
        std::filesystem::remove(out_path_, ec);
        std::filesystem::remove(err_path_, ec);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Started and not yet seen to end.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        ended(status);
        return false;
    }

    // Waits for the end: the exit status, or -1 when it never started or a signal ended it.
    int wait() {
        if (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) ended(status);
        }
        return exit_code_;
    }

    pid_t pid() const { return pid_; }

    // What it has written so far.
    std::string out() const { return slurp(out_path_); }
    std::string err() const { return slurp(err_path_); }

    // Its first line of output with the newline, once written in full; what there is when the
    // program ends first (or after a minute, only a guard against a hung program).
    std::string first_line() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const bool alive = running();
            std::string text = out();
            if (auto newline = text.find('\n'); newline != std::string::npos)
                return text.substr(0, newline + 1);
            if (!alive || std::chrono::steady_clock::now() > give_up) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

  private:
    static std::string temp_file(std::string_view what) {
        std::string path = (std::filesystem::temp_directory_path() / "quillbay-").string() +
                           std::string(what) + "-XXXXXX";
        int fd = ::mkstemp(path.data());
        if (fd < 0) std::abort();
        ::close(fd);
        return path;
    }

    static std::vector<std::string> merged(const std::vector<std::string>& added) {
        auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
        std::vector<std::string> out;
        for (char** e = environ; *e; ++e) {
            std::string_view entry = *e;
            bool replaced = false;
            for (const auto& a : added) replaced = replaced || name_of(a) == name_of(entry);
            if (!replaced) out.emplace_back(entry);
        }
        out.insert(out.end(), added.begin(), added.end());
        return out;
    }

    void ended(int status) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }

    std::string out_path_, err_path_;
    pid_t pid_ = -1;
    int exit_code_ = -1;
};

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end and collects what it printed.
inline ProgramRun run_program(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env = {},
                              Env mode = Env::add_to_own) {
    StartedProgram program(argv, env, mode);
    const int code = program.wait();
    return {code, program.out(), program.err()};
}

}  // namespace quillbay::testing
