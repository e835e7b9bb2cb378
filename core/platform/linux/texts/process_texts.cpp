/*
 * Turns a process's stat, status and io texts into records and works out the full name to show for
 * it. The stat and io readers answer nothing when a figure they need is missing or unreadable,
 * while the status reader just leaves that field as it was constructed. The short name that the
 * stat reader takes from between the parentheses may have been cut by the kernel; the full name is
 * then sought in the program's file name and the command line. The functions share no state.
 */
#include "core/platform/linux/texts/process_texts.hpp"

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform::texts {

std::optional<ProcessStat> parse_process_stat(std::string_view text) {
    auto open = text.find('(');
    auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    auto pid = to_u64(trim(text.substr(0, open)));
    if (!pid || *pid > 0xFFFFFFFFu) return std::nullopt;
    // Fields after the name, counting from the state (the line's third field).
    auto rest = split_blanks(trim(text.substr(close + 1)));
    // Positions count from the state, which is field 3 of the line: utime is field 14, so 14 - 3 =
    // 11, and rss is field 24, so 21.
    constexpr std::size_t state = 0, ppid = 1, flags = 6, utime = 11, stime = 12, starttime = 19,
                          rss = 21;
    // rss is the highest index used, so this one check covers every access to `rest` below.
    if (rest.size() <= rss) return std::nullopt;
    auto parent = to_u64(rest[ppid]);
    auto flag_bits = to_u64(rest[flags]);
    auto u = to_u64(rest[utime]);
    auto s = to_u64(rest[stime]);
    auto start = to_u64(rest[starttime]);
    auto pages = to_i64(rest[rss]);
    if (rest[state].size() != 1 || !parent || !flag_bits || !u || !s || !start || !pages)
        return std::nullopt;
    ProcessStat st;
    st.pid = static_cast<std::uint32_t>(*pid);
    st.name = std::string(text.substr(open + 1, close - open - 1));
    st.short_name = st.name;
    // A parent beyond 32 bits leaves the field at its default, whereas a pid beyond 32 bits
    // refuses the whole line.
    if (*parent <= 0xFFFFFFFFu) st.parent = static_cast<std::uint32_t>(*parent);
    st.cpu_ticks = *u + *s;
    st.start_ticks = *start;
    // The count is read as signed; a negative one becomes 0, since the cast would turn it into a
    // huge number.
    st.rss_pages = *pages > 0 ? static_cast<std::uint64_t>(*pages) : 0;
    // PF_KTHREAD marks the kernel's threads; kthreadd (id 2) is their parent, and a kernel
    // without the mark in this field still shows the parent.
    constexpr std::uint64_t kKernelThreadFlag = 0x00200000;
    st.kernel_thread = (*flag_bits & kKernelThreadFlag) != 0 || *parent == 2 || *pid == 2;
    // Z: a zombie; X (x on old kernels): dead, about to vanish.
    const char c = rest[state][0];
    st.exited = c == 'Z' || c == 'X' || c == 'x';
    return st;
}

std::string program_file_name(std::string_view exe_link) {
    constexpr std::string_view kDeleted = " (deleted)";
    if (exe_link.ends_with(kDeleted)) exe_link.remove_suffix(kDeleted.size());
    auto slash = exe_link.rfind('/');
    if (slash != std::string_view::npos) exe_link.remove_prefix(slash + 1);
    return std::string(exe_link);
}

std::string full_process_name(std::string_view short_name, std::string_view program_name,
                              std::string_view command_line) {
    // A name below 15 bytes cannot have been cut. One of exactly 15 may be whole or cut, so it
    // goes on to the search.
    if (short_name.size() < kShortNameBytes) return std::string(short_name);
    // The candidate must be strictly longer and begin with the short name: "gnome-terminal-" (15
    // bytes) accepts "gnome-terminal-server" but not "python3".
    auto cut_from = [&](std::string_view candidate) {
        return candidate.size() > short_name.size() && candidate.starts_with(short_name);
    };
    if (cut_from(program_name)) return std::string(program_name);
    // The command line's words end with NUL each; a program that rewrote its command line as
    // one title ("sshd: alice [priv]") has one word holding blanks.
    while (!command_line.empty() && command_line.back() == '\0') command_line.remove_suffix(1);
    // With the trailing NULs gone, a NUL that is left proves there are at least two words; without
    // one the text is split at blanks.
    const char separator = command_line.find('\0') == std::string_view::npos ? ' ' : '\0';
    // An interpreter, its options and the script: the first few words are enough.
    constexpr int kWords = 4;
    for (int i = 0; i < kWords && !command_line.empty(); ++i) {
        auto end = command_line.find(separator);
        std::string_view word = command_line.substr(0, end);
        command_line =
            end == std::string_view::npos ? std::string_view{} : command_line.substr(end + 1);
        // Words are compared by base name, so "/usr/bin/vim" is tried as "vim".
        auto slash = word.rfind('/');
        if (slash != std::string_view::npos) word.remove_prefix(slash + 1);
        if (cut_from(word)) return std::string(word);
    }
    return std::string(short_name);
}

ProcessStatus parse_process_status(std::string_view text) {
    ProcessStatus out;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto key = line.substr(0, colon);
        auto fields = split_blanks(line.substr(colon + 1));
        if (fields.empty()) return;
        if (key == "Uid") {
            // The line lists the real, effective, saved and file system ids in that order, so the
            // first is the real one.
            auto uid = to_u64(fields[0]);
            if (uid && *uid <= 0xFFFFFFFFu) out.real_uid = static_cast<std::uint32_t>(*uid);
        } else if (key == "VmRSS") {
            auto kb = to_u64(fields[0]);
            // The kernel writes this figure in kibibytes: 5120 becomes 5242880 bytes.
            if (kb) out.rss_bytes = *kb * 1024;
        }
    });
    return out;
}

std::optional<ProcessIo> parse_process_io(std::string_view text) {
    std::optional<std::uint64_t> rchar, wchar;
    for_each_line(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto key = line.substr(0, colon);
        // The whole rest of the line must be a number. A repeated key overwrites the earlier
        // result, even with nothing.
        auto value = to_u64(trim(line.substr(colon + 1)));
        if (key == "rchar")
            rchar = value;
        else if (key == "wchar")
            wchar = value;
    });
    if (!rchar || !wchar) return std::nullopt;
    return ProcessIo{*rchar, *wchar};
}

}  // namespace quillbay::platform::texts
