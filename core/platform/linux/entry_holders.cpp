// Holders from /proc: for each of the user's processes its working folder, its program, its open
// descriptors (a socket by the path /proc/net/unix binds it to) and its mapped files. Only the
// user's own processes are read, and only links' texts: nothing is opened through them.

#include "core/platform/entry_holders.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <unordered_map>

#include "core/platform/linux/owned_fd.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/holding_texts.hpp"
#include "core/platform/processes.hpp"

namespace quillbay::platform {
namespace {

// readlinkat adds no terminator and silently cuts a long target, so a result that fills the buffer
// counts as a failure: 4095 bytes is the longest text returned.
std::optional<std::string> link_text(int dir, const char* name) {
    char buf[4096];
    auto n = ::readlinkat(dir, name, buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return std::nullopt;
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

// Slot i of the result answers real_paths[i] and stays empty when no holder is found. The first
// process to match a path keeps its slot. Paths are compared as text with the kernel's resolved
// ones, so they must be resolved too.
std::vector<std::optional<ProcessHolding>> entry_holders(const std::vector<std::string>& real_paths) {
    std::vector<std::optional<ProcessHolding>> out(real_paths.size());
    if (real_paths.empty()) return out;
    // Counts the paths still without a holder; at zero the remaining processes are skipped.
    std::size_t open = real_paths.size();
    const uid_t me = ::geteuid();
    const std::uint32_t self = own_process_id();
    // Read once, and only when a process holds a socket.
    std::optional<std::unordered_map<std::uint64_t, std::string>> sockets;

    for (std::uint32_t pid : list_process_ids()) {
        if (pid == self || open == 0) continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%u", pid);
        OwnedFd proc(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!proc.valid()) continue;  // it ended
        struct stat st{};
        if (::fstat(proc.get(), &st) != 0 || st.st_uid != me) continue;

        bool any = false;
        auto holds = [&](const std::string& held) {
            for (std::size_t i = 0; i < real_paths.size(); ++i) {
                // Passing over filled slots makes each path lower the count just once.
                if (out[i] || !texts::path_at_or_inside(held, real_paths[i])) continue;
                // The name stays empty until all of this process's holdings have been read.
                out[i] = ProcessHolding{pid, {}};
                --open;
                any = true;
            }
        };
        for (const char* name : {"cwd", "exe"})
            if (auto held = link_text(proc.get(), name)) holds(*held);

        OwnedFd fds(::openat(proc.get(), "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fds.valid()) {
            // closedir closes the descriptor it was given, so it gets a duplicate; the original
            // still serves link_text and is closed by its owner.
            if (DIR* dir = ::fdopendir(::dup(fds.get()))) {
                while (auto* e = ::readdir(dir)) {
                    if (e->d_name[0] == '.') continue;
                    auto held = link_text(fds.get(), e->d_name);
                    if (!held) continue;
                    // A socket's link reads like "socket:[12345]", which is no path, so its number
                    // is looked up in the table of bound paths.
                    if (auto inode = texts::socket_inode(*held)) {
                        if (!sockets) {
                            // Set before the read, so a table that cannot be read stays empty and
                            // is not tried again for the next socket.
                            sockets.emplace();
                            constexpr ReadRule kSocketTable{.max_bytes = 64u << 20};
                            for (auto& [node, bound] : texts::unix_socket_paths(
                                     read_regular_file("/proc/net/unix", kSocketTable)
                                         .value_or("")))
                                sockets->emplace(node, std::move(bound));
                        }
                        if (auto bound = sockets->find(inode); bound != sockets->end())
                            holds(bound->second);
                    } else if (held->starts_with('/')) {
                        // Links such as "pipe:[678]" do not start with a slash and are passed
                        // over.
                        holds(*held);
                    }
                }
                ::closedir(dir);
            }
        }
        // A mapping outlives the descriptor it was made from, so the descriptors alone would miss
        // some held files.
        std::snprintf(path, sizeof path, "/proc/%u/maps", pid);
        constexpr ReadRule kMaps{.max_bytes = 64u << 20};
        if (auto maps = read_regular_file(path, kMaps))
            for (const auto& held : texts::mapped_files(*maps)) holds(held);

        // The name is looked up only for a process that filled a slot, with its number as the
        // fallback.
        if (any) {
            auto stat = read_process_stat(pid);
            const std::string name = stat ? stat->name : std::to_string(pid);
            for (auto& h : out)
                if (h && h->pid == pid && h->name.empty()) h->name = name;
        }
    }
    return out;
}

}  // namespace quillbay::platform
