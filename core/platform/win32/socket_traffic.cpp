// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/socket_traffic.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<SocketTraffic> read_tcp_traffic() {
    return {};
}
std::vector<SocketHolder> read_socket_holders() {
    return {};
}

}  // namespace quillbay::platform
