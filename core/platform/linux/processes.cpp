/*
 * Reads process and system facts out of /proc, mostly along one path: build the name, take the
 * text through read_regular_file, hand it to a parser in texts, and answer nothing when the read
 * fails. read_process_stat goes further and joins the stat text, the exe link and at times the
 * start of the command line into one full name. Nothing is kept between calls but the tick rate
 * and the page size, each asked of the system once.
 */
#include "core/platform/processes.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/process_texts.hpp"
#include "core/platform/linux/texts/system_texts.hpp"
#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

std::optional<std::string> read_process_file(std::uint32_t pid, const char* file) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/%s", pid, file);
    return read_regular_file(path, kKernelText);
}

}  // namespace

std::vector<std::uint32_t> list_process_ids() {
    std::vector<std::uint32_t> out;
    DIR* dir = ::opendir("/proc");
    if (!dir) return out;
    while (auto* entry = ::readdir(dir)) {
        // A process can end between this listing and a later read, so an id from here may well
        // give nothing in the readers below.
        auto pid = texts::to_u64(entry->d_name);
        if (pid && *pid > 0 && *pid <= 0xFFFFFFFFu) out.push_back(static_cast<std::uint32_t>(*pid));
    }
    ::closedir(dir);
    return out;
}

std::optional<ProcessStat> read_process_stat(std::uint32_t pid) {
    auto text = read_process_file(pid, "stat");
    if (!text) return std::nullopt;
    auto stat = texts::parse_process_stat(*text);
    if (!stat || stat->kernel_thread) return stat;  // a kernel thread runs no program
    // The link names the program's file; another user's process keeps it to itself.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/exe", pid);
    char link[4096];
    // readlink writes no terminating zero, so the length has to come from its result. When the
    // link cannot be read, program_name stays as the parser left it.
    if (auto n = ::readlink(path, link, sizeof link); n > 0)
        stat->program_name =
            texts::program_file_name(std::string_view(link, static_cast<std::size_t>(n)));
    std::string command_line;
    // A short name that fills kShortNameBytes may be only the beginning of the real one. If the
    // program's file name already starts with it, the command line is not needed and its read is
    // saved.
    if (stat->short_name.size() >= texts::kShortNameBytes &&
        !stat->program_name.starts_with(stat->short_name)) {
        // Only the first words are wanted; a command line may be megabytes long.
        constexpr ReadRule kCommandLineStart{.max_bytes = 16u << 10, .cut = true};
        std::snprintf(path, sizeof path, "/proc/%u/cmdline", pid);
        command_line = read_regular_file(path, kCommandLineStart).value_or("");
    }
    stat->name = texts::full_process_name(stat->short_name, stat->program_name, command_line);
    return stat;
}

std::optional<ProcessStatus> read_process_status(std::uint32_t pid) {
    auto text = read_process_file(pid, "status");
    if (!text) return std::nullopt;
    return texts::parse_process_status(*text);
}

std::optional<ProcessIo> read_process_io(std::uint32_t pid) {
    auto text = read_process_file(pid, "io");
    return text ? texts::parse_process_io(*text) : std::nullopt;
}

std::uint32_t own_process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

double clock_ticks_per_second() {
    static const double ticks = [] {
        long t = ::sysconf(_SC_CLK_TCK);
        // A failed sysconf gives -1; the fallback keeps the rate positive, so dividing by it stays
        // defined.
        return t > 0 ? static_cast<double>(t) : 100.0;
    }();
    return ticks;
}

std::uint64_t memory_page_size() {
    static const std::uint64_t size = [] {
        long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::uint64_t>(s) : std::uint64_t{4096};
    }();
    return size;
}

std::optional<double> read_uptime_seconds() {
    auto text = read_regular_file("/proc/uptime", kKernelText);
    return text ? texts::parse_uptime(*text) : std::nullopt;
}

}  // namespace quillbay::platform
