#pragma once
// What the loopback door asks of the system it runs on. The door itself (its refusals, its token,
// its answers) is written once; each system gives these few pieces in app/<system>/.

#include <cstddef>
#include <expected>
#include <functional>
#include <span>
#include <string>

#include <httplib.h>

namespace quillbay {

// Fills `out` from the system's random source; false if the source fails.
bool fill_from_system_random(std::span<unsigned char> out);

// Options of the listening socket, set before it is bound: nobody else may listen on our port
// beside us, and a port we chose can be taken again at once after a restart.
void set_listen_socket_options(socket_t sock);

// Asks for the system's usual listen queue instead of the library's handful.
bool widen_listen_queue(socket_t sock);

// The system's description of the last failed socket call.
std::string last_socket_error();

// Runs `fn` on the main loop's thread at its next turn, from any thread.
void post_to_main_loop(std::function<void()> fn);

// Runs the main loop on the calling thread until Ctrl+C, a request to end the process, or
// `stop_main_loop`.
void run_main_loop();

// Ends `run_main_loop`, from any thread.
void stop_main_loop();

// Opens the address in the user's default browser; the error is the system's description.
std::expected<void, std::string> open_in_default_browser(const std::string& url);

}  // namespace quillbay
