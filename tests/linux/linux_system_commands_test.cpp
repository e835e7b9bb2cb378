// The monitor's commands on Linux: signals sent to children the test started (and to nobody
// else), traffic counted through the sockets of a loopback connection the test opens, the energy
// table with a busy child, and batteries read from fixture folders.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/platform/power_supplies.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/system_commands.hpp"
#include "tests/support/monitor_fixture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_tree.hpp"

extern char** environ;

namespace quillbay {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using testing::kill_args;
using testing::Monitor;

// A child process of the test, stopped and reaped when the test ends whatever happened.
class Child {
  public:
    explicit Child(const std::string& shell) : Child({"/bin/sh", "-c", shell}) {}
    explicit Child(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn failed");
        // Let the shell reach its command (and its signal settings) before the test acts.
        std::this_thread::sleep_for(150ms);
    }
    ~Child() {
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
    // The signal that ended it, or 0 while it runs (waits up to `patience`).
    int ended_by(std::chrono::milliseconds patience = 2000ms) {
        auto until = std::chrono::steady_clock::now() + patience;
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return 0;
    }

  private:
    pid_t pid_ = 0;
    bool reaped_ = false;
};

TEST(LinuxSystemCommands, StopsAProcessTheTestStartedGentlyThenByForce) {
    Monitor m;
    // A gentle stop ends an ordinary process.
    Child plain("exec sleep 60");
    ASSERT_EQ(m.call("kill_process", kill_args(plain.pid(), false)).value(), "null");
    EXPECT_EQ(plain.ended_by(), SIGTERM);

    // One that ignores the gentle stop survives it and falls to the forced one.
    Child stubborn("trap '' TERM; exec sleep 60");
    ASSERT_EQ(m.call("kill_process", kill_args(stubborn.pid(), false)).value(), "null");
    EXPECT_EQ(stubborn.ended_by(300ms), 0) << "ignored the gentle stop, so still running";
    ASSERT_EQ(m.call("kill_process", kill_args(stubborn.pid(), true)).value(), "null");
    EXPECT_EQ(stubborn.ended_by(), SIGKILL);

    // Once gone (and reaped), its id answers that it no longer runs.
    EXPECT_EQ(m.call("kill_process", kill_args(stubborn.pid(), true)).error(),
              "Process " + std::to_string(stubborn.pid()) + " is no longer running.");
}

// A copy of a system program under a name of the test's choosing, in a folder of the test's own.
std::string program_copy(const testing::TempTree& t, const char* program, const std::string& name) {
    const std::string copy = t.root() + "/" + name;
    std::filesystem::copy_file(program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
}

TEST(LinuxSystemCommands, LongProgramNamesAreReadWholeToProtectAndToShow) {
    testing::TempTree t;
    Monitor m;
    // The kernel knows it as "gnome-session-b"; the stop is refused by its whole name.
    Child session({program_copy(t, "/bin/sleep", "gnome-session-binary"), "60"});
    for (bool force : {false, true})
        EXPECT_EQ(m.call("kill_process", kill_args(session.pid(), force)).error(),
                  "gnome-session-binary keeps your login session running, stopping it would log "
                  "you out.");
    EXPECT_EQ(session.ended_by(100ms), 0) << "the protected process kept running";

    // The user's own program whose name the kernel cuts to the same 15 bytes is theirs to stop.
    Child own({program_copy(t, "/bin/sleep", "gnome-session-bXYZ"), "60"});
    ASSERT_EQ(m.call("kill_process", kill_args(own.pid(), false)).value(), "null");
    EXPECT_EQ(own.ended_by(), SIGTERM);

    // The energy table shows a busy program's whole name, not the 15 bytes of it.
    Child busy(
        {program_copy(t, "/bin/sh", "quillbay-long-busy-loop"), "-c", "while :; do :; done"});
    auto rows = json::parse(m.call("process_energy", json{{"force", true}}).value());
    auto row =
        std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r["pid"] == busy.pid(); });
    ASSERT_NE(row, rows.end()) << rows.dump();
    EXPECT_EQ((*row)["name"], "quillbay-long-busy-loop");
}

TEST(LinuxSystemCommands, TheWindowsWebProcessesAreProtectedAsTheProgramItself) {
    testing::TempTree t;
    Monitor m;
    // In the window the web view's processes are the program's children; here the test is the
    // program, and its child carries the web process's name.
    Child web({program_copy(t, "/bin/sleep", "WebKitWebProcess"), "60"});
    Child other({program_copy(t, "/bin/sleep", "quillbay-other-child"), "60"});
    std::this_thread::sleep_for(100ms);
    auto rows = json::parse(m.call("list_processes").value());
    auto row_of = [&](std::uint32_t pid) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r["pid"] == pid; });
        return it == rows.end() ? json() : *it;
    };
    EXPECT_EQ(row_of(web.pid())["helper"], true);
    EXPECT_EQ(row_of(web.pid())["killable"], false);
    EXPECT_EQ(row_of(other.pid())["helper"], false);
    for (bool force : {false, true})
        EXPECT_EQ(m.call("kill_process", kill_args(web.pid(), force)).error(),
                  "WebKitWebProcess is part of Quillbay: it draws the window you are using, so it "
                  "is not stopped.");
    EXPECT_EQ(web.ended_by(100ms), 0) << "the helper kept running";
}

TEST(LinuxSystemCommands, AZombieIsNoLongerRunning) {
    Monitor m;
    // A child that has ended and is not yet reaped: only its exit status is left.
    pid_t pid = 0;
    const char* argv[] = {"/bin/true", nullptr};
    ASSERT_EQ(::posix_spawn(&pid, "/bin/true", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(m.call("kill_process", kill_args(static_cast<std::uint32_t>(pid), true)).error(),
              "Process " + std::to_string(pid) + " is no longer running.");
    ::waitpid(pid, nullptr, 0);
}

TEST(LinuxSystemCommands, AnotherUsersProcessIsRefusedAndUntouched) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    // The test's own child runs as root; the program runs as nobody and is asked to stop it.
    Child rootowned("exec sleep 60");
    auto run = testing::run_program({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                     QUILLBAY_BIN, "call", "kill_process",
                                     kill_args(rootowned.pid(), true).dump()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "sleep belongs to another user, so it can only be stopped with administrator "
              "rights.\n");
    EXPECT_EQ(rootowned.ended_by(100ms), 0) << "the refused process kept running";

    // Seen by nobody, root's processes are never offered for stopping.
    auto stats = testing::run_program({"setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups", QUILLBAY_BIN, "call", "system_stats"});
    ASSERT_EQ(stats.exit_code, 0) << stats.err;
    for (auto& r : json::parse(stats.out)["processes"])
        if (r["user"] == "root") {
            EXPECT_FALSE(r["killable"].get<bool>()) << r.dump();
        }
}

// Sends `bytes` through a loopback connection both ends of which this process holds.
class LoopbackConnection {
  public:
    LoopbackConnection() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        client_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("connect failed");
        server_ = ::accept(listener_, nullptr, nullptr);
    }
    ~LoopbackConnection() {
        for (int fd : {client_, server_, listener_}) ::close(fd);
    }
    void send(std::size_t bytes) {
        std::string chunk(4096, 'q');
        for (std::size_t sent = 0; sent < bytes; sent += chunk.size()) {
            ASSERT_EQ(::write(client_, chunk.data(), chunk.size()), 4096);
            std::size_t got = 0;
            char buf[4096];
            while (got < chunk.size()) {
                auto n = ::read(server_, buf, sizeof buf);
                ASSERT_GT(n, 0);
                got += static_cast<std::size_t>(n);
            }
        }
    }

  private:
    int listener_ = -1, client_ = -1, server_ = -1;
};

TEST(LinuxSystemCommands, ProcessNetworkCountsTheTestsOwnConnection) {
    Monitor m;
    LoopbackConnection connection;
    connection.send(200 * 4096);
    auto first = json::parse(m.call("process_network").value());
    const auto self = static_cast<std::uint32_t>(::getpid());
    auto own = [&](const json& rows) -> json {
        for (auto& r : rows)
            if (r["pid"] == self) return r;
        return nullptr;
    };
    auto row = own(first);
    ASSERT_FALSE(row.is_null()) << first.dump();
    // Both ends are ours: each byte was sent by one and received by the other.
    EXPECT_GE(row["rx"].get<std::uint64_t>(), 200u * 4096);
    EXPECT_GE(row["tx"].get<std::uint64_t>(), 200u * 4096);
    EXPECT_EQ(row["rx_rate"], 0);  // no previous reading
    EXPECT_EQ(row["value"], 0.0);
    EXPECT_LE(first.size(), 14u);

    std::this_thread::sleep_for(200ms);
    connection.send(100 * 4096);
    auto second = own(json::parse(m.call("process_network").value()));
    ASSERT_FALSE(second.is_null());
    EXPECT_GT(second["rx_rate"].get<std::uint64_t>(), 0u);
    EXPECT_GT(second["tx_rate"].get<std::uint64_t>(), 0u);
    EXPECT_GE(second["rx"].get<std::uint64_t>(), 300u * 4096);
}

TEST(LinuxSystemCommands, ProcessEnergyFindsABusyProcess) {
    Monitor m;
    Child busy("while :; do :; done");
    auto rows = json::parse(m.call("process_energy", json{{"force", true}}).value());
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 40u);
    bool found = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(rows[i]["value"].get<double>(), 0.0);
        if (i > 0) {
            EXPECT_GE(rows[i - 1]["value"].get<double>(), rows[i]["value"].get<double>());
        }
        if (rows[i]["pid"] == busy.pid()) found = true;
    }
    EXPECT_TRUE(found) << rows.dump();
    // Within 30 seconds the stored rows come back unchanged.
    EXPECT_EQ(json::parse(m.call("process_energy", json{{"force", false}}).value()), rows);
}

void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(LinuxSystemCommands, BatteryFromAFixtureFolder) {
    testing::TempTree t;
    const std::filesystem::path root = t.root();
    // One supply with a uevent file, one with attribute files only, one unreadable folder, a
    // peripheral's battery and garbage.
    write(root / "BAT0/uevent",
          "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\n"
          "POWER_SUPPLY_PRESENT=1\nPOWER_SUPPLY_CAPACITY=81\nPOWER_SUPPLY_CYCLE_COUNT=12\n"
          "POWER_SUPPLY_ENERGY_NOW=40500000\nPOWER_SUPPLY_ENERGY_FULL=50000000\n"
          "POWER_SUPPLY_ENERGY_FULL_DESIGN=57000000\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=11400000\n"
          "POWER_SUPPLY_VOLTAGE_NOW=12600000\nPOWER_SUPPLY_POWER_NOW=9500000\n");
    write(root / "AC/type", "Mains\n");
    write(root / "AC/online", "1\n");
    write(root / "hid-mouse/uevent",
          "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_SCOPE=Device\nPOWER_SUPPLY_CAPACITY=3\n");
    write(root / "junk/uevent", "\x01\x02 nothing useful\n");
    std::filesystem::create_directories(root / "empty");

    auto supplies = platform::read_power_supplies(root.string());
    ASSERT_EQ(supplies.size(), 3u);  // the garbage and the empty folder report nothing
    auto b = battery_from_power_supplies(supplies);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->percent, 81);
    EXPECT_TRUE(b->charging);
    EXPECT_TRUE(b->plugged_in);
    EXPECT_EQ(b->cycle_count, 12u);
    EXPECT_EQ(b->design_capacity, 5000u);  // 57 Wh at 11.4 V
    EXPECT_DOUBLE_EQ(b->watts.value(), 9.5);
    EXPECT_EQ(b->minutes_remaining, 60u);  // 9.5 Wh to go at 9.5 W
    EXPECT_EQ(b->adapter_name, "AC");

    // The sampler reads the same folder and answers the battery in its record.
    Monitor m(root.string());
    auto stats = json::parse(m.call("system_stats").value());
    EXPECT_EQ(stats["battery"]["percent"], 81.0);
    EXPECT_EQ(stats["battery"]["plugged_in"], true);
    EXPECT_EQ(stats["battery"]["temperature"], nullptr);

    // A folder that cannot be read at all means no battery, not a failure.
    EXPECT_TRUE(platform::read_power_supplies((root / "missing").string()).empty());
    Monitor without(root.string() + "/missing");
    EXPECT_TRUE(json::parse(without.call("system_stats").value())["battery"].is_null());
}

}  // namespace
}  // namespace quillbay
