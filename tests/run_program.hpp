#pragma once
// Runs a program to its end and collects what it printed, for tests of the command line.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillbay::testing {

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `env` entries ("NAME=value") are added to the current environment.
inline ProgramRun run_program(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env = {}) {
    char out_path[] = "/tmp/quillbay-out-XXXXXX";
    char err_path[] = "/tmp/quillbay-err-XXXXXX";
    int out_fd = ::mkstemp(out_path);
    int err_fd = ::mkstemp(err_path);
    ProgramRun run;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, 0);
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::close(out_fd);
    ::close(err_fd);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    ::unlink(out_path);
    ::unlink(err_path);
    return run;
}

}  // namespace quillbay::testing
