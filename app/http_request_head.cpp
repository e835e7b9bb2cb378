/*
 * Reads a complete request head in one pass and answers questions about it afterwards.
 * parse_request_head peels lines off the front of the text, hands the first to read_request_line
 * and stores the others as fields until the empty line. The first fault ends the reading with its
 * text, so a caller gets a whole head or none. Field names are lower-cased on the way in, and the
 * lookups on RequestHead rely on that. has_bare_line_end stands apart: it works on raw bytes that
 * may still be incomplete.
 */
#include "app/http_request_head.hpp"

#include <algorithm>

#include "core/ascii_case.hpp"

namespace quillbay {
namespace {

// The characters of a token (a method or a field name).
bool is_token_char(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// all_of is true for an empty range, so the emptiness check is what refuses a line such as ": x",
// whose name is empty.
bool is_token(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, is_token_char);
}

// A field value may hold visible characters, spaces, tabs and bytes above ASCII; no control
// characters.
bool is_value_char(char c) {
    // Where char is signed, a byte above 0x7f is negative and would fail the comparison with 0x20;
    // hence the cast.
    auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The next line, without its CR LF; nothing when the text holds no proper line end or a bare CR
// or LF comes first.
std::optional<std::string_view> take_line(std::string_view& text) {
    // The text moves forward only on success. A CR as the last byte fails as well, since substr
    // then yields one character.
    auto end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text.substr(end, 2) != "\r\n") return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    return line;
}

std::expected<void, std::string> read_request_line(std::string_view line, RequestHead& head) {
    auto first = line.find(' ');
    // Without a first space, second becomes npos too, so one check below covers both.
    auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return std::unexpected("Malformed request line");
    std::string_view method = line.substr(0, first);
    std::string_view target = line.substr(first + 1, second - first - 1);
    // All that follows the second space counts as the version: "GET /a b HTTP/1.1" gives "b
    // HTTP/1.1" and is refused. Two spaces after the method give an empty target, refused as well.
    std::string_view version = line.substr(second + 1);
    if (!is_token(method)) return std::unexpected("Malformed request line");
    // Only the origin form: the door is no proxy, and "*" asks nothing of it.
    if (!target.starts_with('/') || !std::ranges::all_of(target, [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u > 0x20 && u < 0x7f;
        }))
        return std::unexpected("Malformed request target");
    if (version == "HTTP/1.1")
        head.minor_version = 1;
    else if (version == "HTTP/1.0")
        head.minor_version = 0;
    else
        return std::unexpected("Only HTTP/1.0 and HTTP/1.1 are spoken here");
    head.method = method;
    head.target = target;
    return {};
}

}  // namespace

// Names are compared exactly, so "Host" finds nothing where "host" does. Repeated fields are all
// kept, and only this count shows them, as value() stops at the first.
std::size_t RequestHead::count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(fields, [&](const auto& f) { return f.first == name; }));
}

// The view points into fields, so it must not outlive the head or a change to its fields.
std::optional<std::string_view> RequestHead::value(std::string_view name) const {
    auto it = std::ranges::find_if(fields, [&](const auto& f) { return f.first == name; });
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

// "/a?b=1" gives "/a". Without a "?" find returns npos and the whole target is taken. Percent
// escapes stay as sent.
std::string_view RequestHead::path() const {
    std::string_view t = target;
    return t.substr(0, t.find('?'));
}

// Options are gathered from every Connection field before deciding, so "close" wins wherever it
// stands: "keep-alive, close" gives false.
bool RequestHead::wants_keep_alive() const {
    bool close = false;
    bool keep = false;
    for (const auto& [name, value] : fields) {
        if (name != "connection") continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            auto comma = rest.find(',');
            std::string option = ascii_lower(trim_blanks(rest.substr(0, comma)));
            close = close || option == "close";
            keep = keep || option == "keep-alive";
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    if (close) return false;
    return minor_version >= 1 || keep;
}

bool has_bare_line_end(std::string_view received, std::size_t from) {
    for (std::size_t i = from; i < received.size(); ++i) {
        // An LF at index 0 has no byte before it and counts as bare.
        if (received[i] == '\n' && (i == 0 || received[i - 1] != '\r')) return true;
        if (received[i] == '\r' && i + 1 < received.size() && received[i + 1] != '\n') return true;
    }
    return false;
}

std::expected<RequestHead, std::string> parse_request_head(std::string_view text) {
    RequestHead head;
    auto line = take_line(text);
    if (!line) return std::unexpected("Malformed request line");
    if (auto read = read_request_line(*line, head); !read) return std::unexpected(read.error());
    for (;;) {
        // Text that runs out before the empty line fails here. Each successful turn uses up at
        // least the two bytes of a line end, so the loop ends.
        line = take_line(text);
        if (!line) return std::unexpected("Malformed header field");
        if (line->empty()) break;
        // Only the first colon splits, so "host: localhost:80" keeps "localhost:80" as its value.
        auto colon = line->find(':');
        if (colon == std::string_view::npos) return std::unexpected("Malformed header field");
        std::string_view name = line->substr(0, colon);
        std::string_view value = trim_blanks(line->substr(colon + 1));
        // A leading blank would be a folded line; one before the colon is refused by HTTP itself.
        if (!is_token(name) || !std::ranges::all_of(value, is_value_char))
            return std::unexpected("Malformed header field");
        head.fields.emplace_back(ascii_lower(name), std::string(value));
    }
    // Bytes after the empty line are an error, so the caller has to cut off any body first.
    if (!text.empty()) return std::unexpected("Malformed header field");
    return head;
}

}  // namespace quillbay
