#pragma once
// The loopback door's rules: what a request may do, judged on its head alone, before a byte of
// its body is read. Written once for every system; the door only carries the decisions out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/http_request_head.hpp"

namespace quillbay {

// Commands carry paths and small objects; anything near this is not a call from our page.
inline constexpr std::size_t kMaxCallBody = 1024 * 1024;
inline constexpr std::string_view kTokenField = "x-quillbay-token";

// Who the door is: the Host values and origins that name it, and the token its page carries.
struct DoorIdentity {
    std::array<std::string, 2> hosts;    // "127.0.0.1:PORT", "localhost:PORT"
    std::array<std::string, 2> origins;  // the same behind "http://"
    std::string token;
};

DoorIdentity door_identity(std::uint16_t port, std::string token);

// Refused: answered with this status and {"error": text}, and the connection ends.
struct Refusal {
    int status = 400;
    std::string text;
    std::string allow;  // the Allow field of a 405, else empty
};

// A page file, which needs no token.
struct ServeFile {
    bool head_only = false;    // HEAD: the answer's head without its body
    bool close_after = false;  // a body came with it, which is never read
};

// A call: its body of this length is read next, then it runs.
struct ReadCall {
    std::size_t body_length = 0;
    bool send_continue = false;  // the sender waits for "100 Continue" before the body
};

using DoorDecision = std::variant<Refusal, ServeFile, ReadCall>;

DoorDecision judge_request(const RequestHead& head, const DoorIdentity& door);

// Equal-length texts compared without an early exit, so the time taken says nothing about where
// a guessed token first differs.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace quillbay
