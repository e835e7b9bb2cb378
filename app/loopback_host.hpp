#pragma once
// What the loopback door asks of the system it runs on. The door itself (its rules, its token,
// its connections and answers) is written once; each system gives these few pieces in
// app/<system>/.

#include <cstddef>
#include <expected>
#include <functional>
#include <span>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

namespace quillbay {

// Fills `out` from the system's random source; false if the source fails.
bool fill_from_system_random(std::span<unsigned char> out);

// Options of the listening socket, set once it is open and before it is bound: nobody else may
// listen on our port beside us, and a port we chose can be taken again at once after a restart.
void set_listen_socket_options(boost::asio::ip::tcp::acceptor& acceptor);

// The system's description of a failed socket call.
std::string socket_error_text(const boost::system::error_code& error);

// How many descriptors the door may spend on connections, raising the process's own soft limit
// first where the system has one, so a flood of clients meets the door's limits, not the
// system's.
std::size_t connection_budget();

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
