// The loopback door's system pieces on Linux: getrandom, the descriptor limit, the GLib main loop
// that the window door shares, and the desktop's default application for web addresses.

#include "app/loopback_host.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/random.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "app/linux/glib_util.hpp"

namespace quillbay {
namespace {

std::atomic<GMainLoop*> running_loop = nullptr;

}  // namespace

bool fill_from_system_random(std::span<unsigned char> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        ssize_t n = getrandom(out.data() + filled, out.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

// Only SO_REUSEADDR, so a given port can be taken again at once after a restart; never
// SO_REUSEPORT, which would let another program listen on our port beside us.
void set_listen_socket_options(boost::asio::ip::tcp::acceptor& acceptor) {
    boost::system::error_code ignored;
    acceptor.set_option(boost::asio::socket_base::reuse_address(true), ignored);
}

std::string socket_error_text(const boost::system::error_code& error) {
    return error.message();
}

std::size_t connection_budget() {
    // Enough for the door's own cap on connections and the commands' folders beside them; the
    // rest of the hard limit is left alone, since programs we start inherit the soft one.
    constexpr rlim_t kWanted = 8192;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kWanted) {
        rlimit raised = limit;
        raised.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? kWanted : std::min(kWanted, limit.rlim_max);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? kWanted : static_cast<std::size_t>(limit.rlim_cur);
}

void post_to_main_loop(std::function<void()> fn) {
    run_on_main(std::move(fn));
}

void run_main_loop() {
    // Kept for the process's life, so a late stop_main_loop from another thread never meets a
    // freed loop; the process ends soon after the loop does.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    auto quit = +[](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    running_loop = loop;
    g_main_loop_run(loop);
}

void stop_main_loop() {
    if (GMainLoop* loop = running_loop.load()) g_main_loop_quit(loop);
}

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
    GError* raw = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return {};
    GErrorPtr error(raw);
    return std::unexpected(std::string(error->message));
}

}  // namespace quillbay
