// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/socket_traffic.hpp"

namespace quillbay::platform {

std::vector<SocketTraffic> read_tcp_traffic() { return {}; }
std::vector<SocketHolder> read_socket_holders() { return {}; }

}  // namespace quillbay::platform
