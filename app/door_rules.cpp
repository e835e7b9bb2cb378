#include "app/door_rules.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/ascii_case.hpp"

namespace quillbay {
namespace {

// The declared body length, when there is one field holding one plain decimal number; a value
// too large to hold, a sign, a list or anything else is not a length.
std::optional<std::uint64_t> declared_length(const RequestHead& head) {
    if (head.count("content-length") != 1) return std::nullopt;
    std::string_view text = *head.value("content-length");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool one_of(std::string_view value, const std::array<std::string, 2>& allowed) {
    return std::ranges::find(allowed, value) != allowed.end();
}

}  // namespace

DoorIdentity door_identity(std::uint16_t port, std::string token) {
    std::string p = std::to_string(port);
    DoorIdentity door;
    door.hosts = {"127.0.0.1:" + p, "localhost:" + p};
    door.origins = {"http://" + door.hosts[0], "http://" + door.hosts[1]};
    door.token = std::move(token);
    return door;
}

DoorDecision judge_request(const RequestHead& head, const DoorIdentity& door) {
    // HTTP/1.1 without a Host is malformed; two are a trick.
    if (head.count("host") != 1) return Refusal{400, "Host required", {}};
    // A page on another name that resolves here (DNS rebinding) carries its own Host.
    if (!one_of(*head.value("host"), door.hosts)) return Refusal{403, "Host not allowed", {}};

    const bool has_body = head.count("transfer-encoding") > 0 ||
                          (head.count("content-length") > 0 && declared_length(head) != 0);
    if (head.path() != "/call") {
        if (head.method == "GET" || head.method == "HEAD")
            return ServeFile{head.method == "HEAD", has_body};
        return Refusal{405, "Page files are GET requests", "GET, HEAD"};
    }

    if (head.method != "POST") return Refusal{405, "Calls are POST requests", "POST"};
    for (const auto& [name, value] : head.fields)
        if (name == "origin" && !one_of(value, door.origins))
            return Refusal{403, "Origin not allowed", {}};
    if (head.count(kTokenField) != 1 || !same_secret(*head.value(kTokenField), door.token))
        return Refusal{401, "Missing or wrong token", {}};
    // Only bodies of a declared length, so the cap holds before a byte of one is read.
    if (head.count("transfer-encoding") > 0 || head.count("content-length") == 0)
        return Refusal{411, "Content-Length required", {}};
    auto length = declared_length(head);
    if (!length) return Refusal{400, "Content-Length is not a length", {}};
    if (*length > kMaxCallBody) return Refusal{413, "Request body too large", {}};

    bool send_continue = false;
    if (head.count("expect") > 0) {
        if (head.count("expect") != 1 || ascii_lower(*head.value("expect")) != "100-continue")
            return Refusal{417, "Only \"Expect: 100-continue\" is understood", {}};
        send_continue = true;
    }
    return ReadCall{static_cast<std::size_t>(*length), send_continue};
}

bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    volatile unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace quillbay
