#include "core/platform/processes.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

#include "core/platform/linux/read_text.hpp"
#include "core/platform/linux/texts/process_texts.hpp"
#include "core/platform/linux/texts/system_texts.hpp"
#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

std::optional<std::string> read_process_file(std::uint32_t pid, const char* file) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/%s", pid, file);
    return read_text(path);
}

}  // namespace

std::vector<std::uint32_t> list_process_ids() {
    std::vector<std::uint32_t> out;
    DIR* dir = ::opendir("/proc");
    if (!dir) return out;
    while (auto* entry = ::readdir(dir)) {
        auto pid = texts::to_u64(entry->d_name);
        if (pid && *pid > 0 && *pid <= 0xFFFFFFFFu) out.push_back(static_cast<std::uint32_t>(*pid));
    }
    ::closedir(dir);
    return out;
}

std::optional<ProcessStat> read_process_stat(std::uint32_t pid) {
    auto text = read_process_file(pid, "stat");
    return text ? texts::parse_process_stat(*text) : std::nullopt;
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
    auto text = read_text("/proc/uptime");
    return text ? texts::parse_uptime(*text) : std::nullopt;
}

}  // namespace quillbay::platform
