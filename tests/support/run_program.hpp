#pragma once
// The one way tests start programs (the program under test, or helpers such as a private session
// bus): standard input from the null device, standard output and standard error each into a file
// of their own, read back whenever the test asks, so no pipe can fill up and stall the child.
// POSIX spawn on Linux; CreateProcessW with a quoted command line and an environment block of its
// own on Windows.

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/platform/portable/windows_command_line.hpp"
#include "temp_tree.hpp"

#ifndef _WIN32
extern char** environ;
#endif

namespace quillbay::testing {

inline std::string slurp(const std::filesystem::path& path) {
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

#ifdef _WIN32
using ProcessId = DWORD;

// The program and its arguments as one command line that the program reads back exactly.
inline std::wstring command_line(const std::vector<std::string>& argv) {
    auto line = windows_command_line(argv);
    if (!line) throw std::invalid_argument("these arguments cannot travel on a command line");
    return wide(*line);
}
#else
using ProcessId = pid_t;
#endif

// A program a test starts. One still running when the test lets go of it is stopped (SIGTERM on
// Linux, TerminateProcess on Windows) and waited for.
class StartedProgram {
  public:
    // `argv[0]` is a path, or a name looked up on the test's own PATH.
    explicit StartedProgram(std::vector<std::string> argv, std::vector<std::string> env = {},
                            Env mode = Env::add_to_own) {
        out_path_ = temp_file("out");
        err_path_ = temp_file("err");
        std::vector<std::string> environment = mode == Env::only_given ? env : merged(env);
        start(argv, environment);
    }
    ~StartedProgram() {
        if (running()) {
            stop();
            wait();
        }
#ifdef _WIN32
        if (process_) ::CloseHandle(process_);
#endif
        std::error_code ec;
        std::filesystem::remove(out_path_, ec);
        std::filesystem::remove(err_path_, ec);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Started and not yet seen to end.
    bool running() {
#ifdef _WIN32
        if (!process_ || ended_) return false;
        if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) return true;
        ended();
        return false;
#else
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        ended(status);
        return false;
#endif
    }

    // Waits for the end: the exit status, or -1 when it never started or a signal ended it.
    int wait() {
#ifdef _WIN32
        if (process_ && !ended_ && ::WaitForSingleObject(process_, INFINITE) == WAIT_OBJECT_0)
            ended();
#else
        if (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) ended(status);
        }
#endif
        return exit_code_;
    }

    // Waits at most `limit`: the exit status, or nothing while it still runs.
    std::optional<int> wait_for(std::chrono::milliseconds limit) {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (running()) {
            if (std::chrono::steady_clock::now() > give_up) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return exit_code_;
    }

    // Ends it at once, if it still runs; wait() then answers -1.
    void stop() {
#ifdef _WIN32
        if (process_ && !ended_) ::TerminateProcess(process_, static_cast<UINT>(-1));
#else
        if (pid_ > 0) ::kill(pid_, SIGTERM);
#endif
    }

    ProcessId pid() const {
        return pid_;
    }

    // What it has written so far (on Windows, its "\r\n" line ends read as "\n").
    std::string out() const {
        return text_of(out_path_);
    }
    std::string err() const {
        return text_of(err_path_);
    }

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
    static std::string text_of(const std::filesystem::path& path) {
        std::string text = slurp(path);
#ifdef _WIN32
        std::size_t kept = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                text[kept++] = text[i];
        text.resize(kept);
#endif
        return text;
    }

#ifdef _WIN32
    static std::filesystem::path temp_file(std::string_view what) {
        wchar_t dir[MAX_PATH + 1], name[MAX_PATH + 1];
        const std::wstring prefix = L"qb" + wide(std::string(what.substr(0, 1)));
        if (!::GetTempPathW(MAX_PATH + 1, dir) || !::GetTempFileNameW(dir, prefix.c_str(), 0, name))
            std::abort();
        return name;
    }

    // Entries are compared by name without regard to case, as Windows does; the block is sorted
    // by name, as CreateProcessW asks.
    static std::wstring name_of(std::wstring_view entry) {
        // Names such as "=C:" (a drive's current folder) start with the sign itself.
        std::wstring name(entry.substr(0, entry.find(L'=', 1)));
        ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
        return name;
    }

    static std::vector<std::string> merged(const std::vector<std::string>& added) {
        std::vector<std::string> out;
        wchar_t* block = ::GetEnvironmentStringsW();
        for (const wchar_t* e = block; e && *e; e += std::wcslen(e) + 1) {
            const std::wstring entry = e;
            bool replaced = false;
            for (const auto& a : added) replaced = replaced || name_of(wide(a)) == name_of(entry);
            if (!replaced) out.push_back(narrow(entry));
        }
        if (block) ::FreeEnvironmentStringsW(block);
        out.insert(out.end(), added.begin(), added.end());
        return out;
    }

    static HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        return ::CreateFileW(path.c_str(), access,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    void start(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
        std::vector<std::wstring> entries;
        for (const auto& e : environment) entries.push_back(wide(e));
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const std::wstring& a, const std::wstring& b) { return name_of(a) < name_of(b); });
        std::wstring block;
        for (const auto& e : entries) block += e + L'\0';
        block += L'\0';
        if (entries.empty()) block += L'\0';

        HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
        HANDLE out = inheritable(out_path_.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE err = inheritable(err_path_.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION info{};
        std::wstring line = command_line(argv);
        if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
            err != INVALID_HANDLE_VALUE &&
            ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &info)) {
            ::CloseHandle(info.hThread);
            process_ = info.hProcess;
            pid_ = info.dwProcessId;
        }
        for (HANDLE h : {in, out, err})
            if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }

    void ended() {
        DWORD code = 0;
        exit_code_ = ::GetExitCodeProcess(process_, &code) ? static_cast<int>(code) : -1;
        ended_ = true;
    }

    HANDLE process_ = nullptr;
    bool ended_ = false;
    ProcessId pid_ = 0;
#else
    static std::filesystem::path temp_file(std::string_view what) {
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

    void start(std::vector<std::string> argv, std::vector<std::string> environment) {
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

    void ended(int status) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }

    ProcessId pid_ = -1;
#endif

    std::filesystem::path out_path_, err_path_;
    int exit_code_ = -1;
};

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end and collects what it printed. One still running after `limit` is
// stopped (exit code -1), so a hung program fails its test instead of stalling the suite.
inline ProgramRun run_program(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env = {}, Env mode = Env::add_to_own,
                              std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    StartedProgram program(argv, env, mode);
    if (!program.wait_for(limit)) program.stop();
    const int code = program.wait();
    return {code, program.out(), program.err()};
}

}  // namespace quillbay::testing
