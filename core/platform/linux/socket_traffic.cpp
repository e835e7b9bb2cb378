// TCP counters from the kernel's socket diagnostics (one dump per address family), and the
// sockets each process holds from its descriptor links.

#include "core/platform/socket_traffic.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/platform/linux/texts/text_fields.hpp"
#include "core/platform/processes.hpp"

namespace quillbay::platform {
namespace {

// The kernel's TCP state numbers (include/net/tcp_states.h).
constexpr unsigned kSynRecv = 3, kTimeWait = 6, kListen = 10;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Appends the connections of one family; stops quietly on any error, keeping what was read.
void dump_family(int family, std::vector<SocketTraffic>& out) {
    Descriptor sock(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (sock.get() < 0) return;

    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = static_cast<std::uint8_t>(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    // Listening sockets carry no traffic, and half-open or timed-wait ones belong to no process.
    message.request.idiag_states = ~((1u << kListen) | (1u << kTimeWait) | (1u << kSynRecv));
    message.request.idiag_ext = 1u << (INET_DIAG_INFO - 1);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(sock.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) < 0)
        return;

    alignas(nlmsghdr) static thread_local char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::recv(sock.get(), buf, sizeof buf, 0);
        if (n <= 0) return;
        int left = static_cast<int>(n);
        for (auto* h = reinterpret_cast<nlmsghdr*>(buf); NLMSG_OK(h, left);
             h = NLMSG_NEXT(h, left)) {
            if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) return;
            if (h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) continue;
            const auto* diag = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            SocketTraffic traffic;
            traffic.inode = diag->idiag_inode;
            int attr_left = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof(*diag)));
            for (auto* a = reinterpret_cast<rtattr*>(const_cast<inet_diag_msg*>(diag) + 1);
                 RTA_OK(a, attr_left); a = RTA_NEXT(a, attr_left)) {
                if (a->rta_type != INET_DIAG_INFO) continue;
                // Older kernels send a shorter record; the missing tail reads as zero.
                tcp_info info{};
                std::memcpy(&info, RTA_DATA(a), std::min<std::size_t>(sizeof info, RTA_PAYLOAD(a)));
                traffic.received = info.tcpi_bytes_received;
                traffic.sent = info.tcpi_bytes_acked;
            }
            if (traffic.inode != 0) out.push_back(traffic);
        }
    }
}

}  // namespace

std::vector<SocketTraffic> read_tcp_traffic() {
    std::vector<SocketTraffic> out;
    dump_family(AF_INET, out);
    dump_family(AF_INET6, out);
    return out;
}

std::vector<SocketHolder> read_socket_holders() {
    std::vector<SocketHolder> out;
    DIR* proc = ::opendir("/proc");
    if (!proc) return out;
    while (auto* entry = ::readdir(proc)) {
        auto pid = texts::to_u64(entry->d_name);
        if (!pid || *pid == 0 || *pid > 0xFFFFFFFFu) continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%u/fd", static_cast<unsigned>(*pid));
        int fd_dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_dir < 0) continue;  // another user's process, or gone
        DIR* fds = ::fdopendir(fd_dir);
        if (!fds) {
            ::close(fd_dir);
            continue;
        }
        SocketHolder holder;
        holder.pid = static_cast<std::uint32_t>(*pid);
        while (auto* fd_entry = ::readdir(fds)) {
            if (fd_entry->d_name[0] == '.') continue;
            // Through the descriptor's link, a socket shows its own inode; asking for the type
            // and inode alone is cheaper than reading the link's text.
            struct statx target {};
            if (::statx(fd_dir, fd_entry->d_name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO,
                        &target) == 0 &&
                S_ISSOCK(target.stx_mode))
                holder.inodes.push_back(target.stx_ino);
        }
        ::closedir(fds);
        if (holder.inodes.empty()) continue;
        // The same full name the process table shows.
        auto stat = read_process_stat(holder.pid);
        if (!stat) continue;  // exited meanwhile
        holder.name = std::move(stat->name);
        out.push_back(std::move(holder));
    }
    ::closedir(proc);
    return out;
}

}  // namespace quillbay::platform
