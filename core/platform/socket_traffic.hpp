#pragma once
// Per-connection TCP traffic and which processes hold each connection.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillbay::platform {

struct SocketTraffic {
    std::uint64_t inode = 0;
    std::uint64_t received = 0;  // bytes received
    std::uint64_t sent = 0;      // bytes sent and acknowledged by the peer
};

// Every TCP connection (IPv4 and IPv6) the kernel reports with its counters; empty when the
// system does not answer.
std::vector<SocketTraffic> read_tcp_traffic();

struct SocketHolder {
    std::uint32_t pid = 0;
    std::string name;
    std::vector<std::uint64_t> inodes;  // the sockets among its open files
};

// Every readable process that holds at least one socket.
std::vector<SocketHolder> read_socket_holders();

}  // namespace quillbay::platform
