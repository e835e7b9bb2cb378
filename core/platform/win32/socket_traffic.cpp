// Windows keeps byte counts per connection only once an administrator has switched their
// collection on, so an ordinary user's program measures no per-process traffic: both readings
// answer nothing, and the traffic table stays empty.

#include "core/platform/socket_traffic.hpp"

namespace quillbay::platform {

std::vector<SocketTraffic> read_tcp_traffic() {
    return {};
}

std::vector<SocketHolder> read_socket_holders() {
    return {};
}

}  // namespace quillbay::platform
