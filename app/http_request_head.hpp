#pragma once
// The head of an HTTP/1.x request (its request line and header fields) as the loopback door reads
// it off the wire: strictly, since anything on the machine may be the sender.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillbay {

struct RequestHead {
    std::string method;
    std::string target;     // as sent: a path beginning with "/", with any query after it
    int minor_version = 1;  // HTTP/1.0 or HTTP/1.1
    // In the order sent, names lower-cased, values without the white space around them.
    std::vector<std::pair<std::string, std::string>> fields;

    // How many fields carry this lower-case name.
    std::size_t count(std::string_view name) const;
    // The first value of the field, if it is there.
    std::optional<std::string_view> value(std::string_view name) const;
    // The target without its query.
    std::string_view path() const;
    // Whether the sender asked to keep the connection open after the answer: HTTP/1.1 unless it
    // says "close", HTTP/1.0 only when it says "keep-alive".
    bool wants_keep_alive() const;
};

// Reads a head: the bytes up to and including the empty line that ends it. The error is the text
// the door refuses it with. Folded lines, bare line ends, white space before a colon and control
// characters are refused rather than guessed at, so the door and any proxy never read one request
// two ways.
std::expected<RequestHead, std::string> parse_request_head(std::string_view text);

// Whether the first bytes of a head already hold a line end other than CR LF (an LF alone, or a
// CR followed by anything but LF). Such a head can never end the way the door waits for, so it is
// refused as soon as it shows, not when its time runs out. A CR as the last byte so far is not
// yet a bare one. Only the bytes from `from` on are looked at, each with the byte before it, so a
// door can look at what came since its last look without mistaking a chunk's first LF for a
// bare one.
bool has_bare_line_end(std::string_view received, std::size_t from = 0);

}  // namespace quillbay
