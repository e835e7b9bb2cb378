#pragma once
// The loopback door: the page and the commands over HTTP on 127.0.0.1, for any browser.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace quillbay {

struct AppContext;
class Dispatcher;

struct ServeOptions {
    std::optional<std::uint16_t> port;  // a free one when absent or 0
    bool open_browser = true;
    std::string start_path;  // a folder the page scans at once; none when empty
};

// Starts the door: listens on 127.0.0.1 and serves every connection from one I/O thread of its
// own, so the caller's thread stays free for the main loop, where calls run as the window's do.
// The door lives until the process ends. Answers the page's address with its token (and the
// start path), or why the door could not open.
std::expected<std::string, std::string> start_loopback_door(const AppContext& context,
                                                            Dispatcher& dispatcher,
                                                            const ServeOptions& options);

// Starts the door, says where it serves, opens the default browser when asked, and serves until
// Ctrl+C or a request to end. Returns the process's exit status.
int run_loopback_door(const AppContext& context, Dispatcher& dispatcher,
                      const ServeOptions& options);

// A fresh token of 256 bits from the system's random source, as hex; nothing if the source fails.
std::optional<std::string> fresh_token();

}  // namespace quillbay
