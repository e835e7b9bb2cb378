// The Linux readers of /proc, /sys and /etc texts, fed with the texts themselves.

#include <gtest/gtest.h>

#include <string>

#include "core/platform/linux/texts/power_supply_texts.hpp"
#include "core/platform/linux/texts/process_texts.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform::texts {
namespace {

TEST(SystemTexts, ProcStatGivesEachProcessorsBusyAndTotalTicks) {
    const char* text =
        "cpu  100 0 50 1000 10 0 0 0 0 0\n"
        "cpu0 10 1 2 100 4 5 6 7 8 9\n"
        "cpu1 1 2 3 4\n"    // old kernels: four fields
        "cpu2 1 2 x 4 5\n"  // garbage: left out
        "intr 1 2 3\n"
        "cpu3 0 0 0 0 0 0 0 0 0 0";  // no final newline
    auto cpus = parse_proc_stat_cpus(text);
    ASSERT_EQ(cpus.size(), 3u);
    // busy = user nice system irq softirq steal; guest is already inside user and nice.
    EXPECT_EQ(cpus[0].busy, 10u + 1 + 2 + 5 + 6 + 7);
    EXPECT_EQ(cpus[0].total, cpus[0].busy + 100 + 4);
    EXPECT_EQ(cpus[1].busy, 6u);
    EXPECT_EQ(cpus[1].total, 10u);
    EXPECT_EQ(cpus[2].total, 0u);
    EXPECT_TRUE(parse_proc_stat_cpus("").empty());
}

TEST(SystemTexts, MachineWideTextsAndTheirGarbage) {
    EXPECT_EQ(parse_cpuinfo_brand("processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                  "model name\t:   Intel(R) Core(TM) i7  \n"
                                  "processor\t: 1\nmodel name\t: other\n"),
              "Intel(R) Core(TM) i7");
    EXPECT_EQ(parse_cpuinfo_brand("processor : 0\nCPU part : 0xd08\n"), "");

    auto load = parse_loadavg("0.52 1.25 2.00 3/812 12345\n");
    ASSERT_TRUE(load);
    EXPECT_DOUBLE_EQ((*load)[0], 0.52);
    EXPECT_DOUBLE_EQ((*load)[2], 2.0);
    EXPECT_FALSE(parse_loadavg("0.5 x 1"));
    EXPECT_FALSE(parse_loadavg(""));

    EXPECT_DOUBLE_EQ(parse_uptime("1234.56 789.00\n").value(), 1234.56);
    EXPECT_FALSE(parse_uptime("garbage"));

    EXPECT_EQ(parse_interface_flags("0x1003\n"), 0x1003u);
    EXPECT_EQ(parse_interface_flags("0x9"), 9u);
    EXPECT_FALSE(parse_interface_flags("up"));
}

TEST(SystemTexts, MeminfoInBytesWithAFallbackForOldKernels) {
    auto m = parse_meminfo(
        "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
        "MemAvailable:    8000000 kB\nSwapTotal:       2000000 kB\nSwapFree:        500000 kB\n");
    EXPECT_EQ(m.total, 16000000ull * 1024);
    EXPECT_EQ(m.available, 8000000ull * 1024);
    EXPECT_EQ(m.swap_total, 2000000ull * 1024);
    EXPECT_EQ(m.swap_free, 500000ull * 1024);
    auto old = parse_meminfo("MemTotal: 100 kB\nMemFree: 40 kB\nSwapTotal: nonsense kB\n");
    EXPECT_EQ(old.available, 40u * 1024);
    EXPECT_EQ(old.swap_total, 0u);
}

TEST(SystemTexts, NetDevReadsReceivedAndSentBytes) {
    const char* text =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets\n"
        "    lo:  123456     100    0    0    0     0          0         0   123456     100 0 0 0 "
        "0 0 0\n"
        "  eth0:9876543210 5000 0 0 0 0 0 0 1234567 4000 0 0 0 0 0 0\n"
        "wlp2s0:1 2 3\n";  // cut short: left out
    auto ifs = parse_net_dev(text);
    ASSERT_EQ(ifs.size(), 2u);
    EXPECT_EQ(ifs[0].name, "lo");
    EXPECT_EQ(ifs[1].name, "eth0");
    EXPECT_EQ(ifs[1].rx_bytes, 9876543210u);
    EXPECT_EQ(ifs[1].tx_bytes, 1234567u);
}

TEST(SystemTexts, OsReleasePrettyName) {
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40"},
        {"PRETTY_NAME=Arch\n", "Arch"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        {"NAME=Nothing\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_os_release_pretty_name(c.text), c.name) << c.text;
}

TEST(ProcessTexts, StatNameMayHoldBlanksAndParentheses) {
    // Fields after the name: state ppid pgrp session tty tpgid flags minflt cminflt majflt
    // cmajflt utime stime cutime cstime priority nice threads itreal starttime vsize rss ...
    const std::string tail =
        " S 1 2 3 0 -1 4194560 100 0 0 0 250 50 0 0 20 0 4 0 98765 1000000 321 "
        "18446744073709551615";
    for (std::string name : {"bash", "Web Content", "a) (b", "))", ""}) {
        auto stat = parse_process_stat("4242 (" + name + ")" + tail + "\n");
        ASSERT_TRUE(stat) << name;
        EXPECT_EQ(stat->pid, 4242u);
        EXPECT_EQ(stat->name, name);
        EXPECT_EQ(stat->cpu_ticks, 300u);
        EXPECT_EQ(stat->start_ticks, 98765u);
        EXPECT_EQ(stat->rss_pages, 321u);
    }
    EXPECT_FALSE(parse_process_stat("4242 (cut) S 1 2 3"));
    EXPECT_FALSE(parse_process_stat("no parentheses at all"));
    EXPECT_FALSE(parse_process_stat(""));
    // A negative resident size (seen on some kernels for exiting processes) counts 0.
    auto exiting = parse_process_stat("7 (x) Z 1 2 3 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5 0 -3 0");
    ASSERT_TRUE(exiting);
    EXPECT_EQ(exiting->rss_pages, 0u);
}

TEST(ProcessTexts, StatTellsZombiesAndKernelThreads) {
    // state ppid pgrp session tty tpgid flags, then the figures up to rss.
    auto line = [](const char* id_and_name, const char* state, const char* ppid,
                   const char* flags) {
        return std::string(id_and_name) + " " + state + " " + ppid + " 0 0 0 -1 " + flags +
               " 0 0 0 0 1 1 0 0 20 0 1 0 5 0 3 0\n";
    };
    struct Case {
        std::string text;
        bool exited;
        bool kernel_thread;
    };
    const Case cases[] = {
        {line("900 (sleep)", "S", "1", "4194560"), false, false},
        {line("900 (sleep)", "R", "899", "4194304"), false, false},
        {line("900 (sleep)", "Z", "899", "4227084"), true, false},
        {line("900 (sleep)", "X", "899", "0"), true, false},
        {line("900 (sleep)", "x", "899", "0"), true, false},
        {line("900 (sleep)", "D", "899", "0"), false, false},
        // PF_KTHREAD (0x00200000) in the flags, a parent that is kthreadd, kthreadd itself.
        {line("17 (kworker/0:1-events)", "I", "2", "69238880"), false, true},
        {line("18 (rcu_gp)", "I", "0", "2129984"), false, true},
        {line("19 (odd)", "S", "2", "0"), false, true},
        {line("2 (kthreadd)", "S", "0", "0"), false, true},
    };
    for (const auto& c : cases) {
        auto stat = parse_process_stat(c.text);
        ASSERT_TRUE(stat) << c.text;
        EXPECT_EQ(stat->exited, c.exited) << c.text;
        EXPECT_EQ(stat->kernel_thread, c.kernel_thread) << c.text;
        EXPECT_EQ(stat->short_name, stat->name) << c.text;
    }
    // A state of more than one letter, or flags or a parent that are no numbers: malformed.
    EXPECT_FALSE(parse_process_stat(line("900 (a)", "SS", "1", "0")));
    EXPECT_FALSE(parse_process_stat(line("900 (a)", "S", "one", "0")));
    EXPECT_FALSE(parse_process_stat(line("900 (a)", "S", "1", "-1")));
}

TEST(ProcessTexts, FullNameFromTheProgramOrTheCommandLine) {
    EXPECT_EQ(program_file_name("/usr/libexec/gnome-session-binary"), "gnome-session-binary");
    EXPECT_EQ(program_file_name("/tmp/q/gnome-session-binary (deleted)"), "gnome-session-binary");
    EXPECT_EQ(program_file_name("/memfd:runner (deleted)"), "memfd:runner");
    EXPECT_EQ(program_file_name("relative"), "relative");
    EXPECT_EQ(program_file_name(""), "");

    using namespace std::string_literals;
    struct Case {
        const char* short_name;
        std::string program;
        std::string command_line;
        const char* name;
    };
    const Case cases[] = {
        // Under 15 bytes the kernel kept the name whole, whatever the program is.
        {"bash", "bash", "-bash\0"s, "bash"},
        {"gnome-tweaks", "python3.11", "/usr/bin/python3\0/usr/bin/gnome-tweaks\0"s,
         "gnome-tweaks"},
        {"Web Content", "firefox-esr", "/usr/lib/firefox-esr/firefox-esr\0-contentproc\0"s,
         "Web Content"},
        // Cut: the program's file name it was cut from.
        {"gnome-session-b", "gnome-session-binary", "", "gnome-session-binary"},
        // The program kept to itself (another user's): the command line's first words.
        {"gdm-wayland-ses", "", "/usr/libexec/gdm-wayland-session\0dbus-run-session\0"s,
         "gdm-wayland-session"},
        {"my-long-script-", "python3.11",
         "/usr/bin/python3\0-u\0/home/a/bin/my-long-script-name.py\0--fast\0"s,
         "my-long-script-name.py"},
        // A command line rewritten as one title.
        {"postgres-writer", "", "postgres-writer-process: idle"s, "postgres-writer-process:"},
        // Neither begins with the short name, or is no longer than it: the short name.
        {"kworker/0:1-eve", "", "", "kworker/0:1-eve"},
        {"renamed-thread-", "daemon", "/usr/sbin/daemon\0--foreground\0"s, "renamed-thread-"},
        {"exactly-fifteen", "exactly-fifteen", "exactly-fifteen\0"s, "exactly-fifteen"},
        // The words past the first few are not looked at.
        {"far-away-progra", "", "a\0b\0c\0d\0far-away-program\0"s, "far-away-progra"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(full_process_name(c.short_name, c.program, c.command_line), c.name)
            << c.short_name;
}

TEST(ProcessTexts, StatusAndIo) {
    auto status = parse_process_status(
        "Name:\tbash\nUmask:\t0022\nState:\tS (sleeping)\nUid:\t1000\t0\t1000\t1000\n"
        "Gid:\t1000\t1000\t1000\t1000\nVmRSS:\t    5120 kB\n");
    EXPECT_EQ(status.real_uid, 1000u);
    EXPECT_EQ(status.rss_bytes, 5120u * 1024);
    auto kernel_thread = parse_process_status("Name:\tkworker\nUid:\t0\t0\t0\t0\n");
    EXPECT_EQ(kernel_thread.real_uid, 0u);
    EXPECT_FALSE(kernel_thread.rss_bytes);
    EXPECT_FALSE(parse_process_status("garbage\n").real_uid);

    auto io = parse_process_io("rchar: 1000\nwchar: 2000\nsyscr: 5\nread_bytes: 4096\n");
    ASSERT_TRUE(io);
    EXPECT_EQ(io->read_bytes, 1000u);
    EXPECT_EQ(io->written_bytes, 2000u);
    EXPECT_FALSE(parse_process_io("rchar: 1000\n"));
}

TEST(PowerSupplyTexts, UeventKeysLoseTheirPrefixAndCase) {
    auto a = parse_power_supply_uevent(
        "DEVTYPE=power_supply\nPOWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_STATUS=Discharging\n"
        "POWER_SUPPLY_ENERGY_NOW=30000000\nPOWER_SUPPLY_MODEL_NAME=5B10W13930 \n"
        "POWER_SUPPLY_=x\nPOWER_SUPPLY_BROKEN\n");
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a["status"], "Discharging");
    EXPECT_EQ(a["energy_now"], "30000000");
    EXPECT_EQ(a["model_name"], "5B10W13930");
    EXPECT_FALSE(a.contains("devtype"));
}

}  // namespace
}  // namespace quillbay::platform::texts
