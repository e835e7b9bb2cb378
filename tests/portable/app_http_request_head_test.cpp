// The loopback door's reading of a request head, on the texts a client may send.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/http_request_head.hpp"

namespace quillbay {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(HttpRequestHead, ReadsTheRequestLineAndFields) {
    auto head = parse_request_head(
        "POST /call?x=1 HTTP/1.1\r\n"
        "Host: 127.0.0.1:8080\r\n"
        "X-Quillbay-Token:\tabc \r\n"
        "Empty:\r\n"
        "Accept: a, b\r\n"
        "host: again\r\n"
        "\r\n");
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(head->method, "POST");
    EXPECT_EQ(head->target, "/call?x=1");
    EXPECT_EQ(head->path(), "/call");
    EXPECT_EQ(head->minor_version, 1);
    EXPECT_EQ(head->fields, (Fields{{"host", "127.0.0.1:8080"},
                                    {"x-quillbay-token", "abc"},
                                    {"empty", ""},
                                    {"accept", "a, b"},
                                    {"host", "again"}}));
    EXPECT_EQ(head->count("host"), 2u);
    EXPECT_EQ(head->value("host"), "127.0.0.1:8080");
    EXPECT_EQ(head->value("origin"), std::nullopt);
}

TEST(HttpRequestHead, RefusesWhatCouldBeReadTwoWays) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no request line", "\r\n"},
        {"a request line without a version", "GET /\r\n\r\n"},
        {"two spaces in the request line", "GET  / HTTP/1.1\r\n\r\n"},
        {"a target that is not a path", "GET http://example.com/ HTTP/1.1\r\n\r\n"},
        {"a target with a control character", "GET /a\x01 HTTP/1.1\r\n\r\n"},
        {"a method that is not a token", "G(T / HTTP/1.1\r\n\r\n"},
        {"another protocol", "GET / HTTP/2.0\r\n\r\n"},
        {"a bare line feed", "GET / HTTP/1.1\nHost: a\r\n\r\n"},
        {"a bare carriage return in a field", "GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n"},
        {"a folded field", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n"},
        {"white space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n"},
        {"a field without a colon", "GET / HTTP/1.1\r\nHost\r\n\r\n"},
        {"a field with a NUL", std::string("GET / HTTP/1.1\r\nHost: a\0b\r\n\r\n", 29)},
        {"no empty line at the end", "GET / HTTP/1.1\r\nHost: a\r\n"},
        {"bytes after the empty line", "GET / HTTP/1.1\r\n\r\nX"},
    };
    for (const auto& c : cases) {
        auto head = parse_request_head(c.text);
        EXPECT_FALSE(head) << c.what;
    }
}

// A head whose line ends are not CR LF can never end the way the door waits for: it is known
// for one as soon as its first bad line end arrives, whatever comes after.
TEST(HttpRequestHead, TellsABareLineEndAsSoonAsItArrives) {
    struct Case {
        const char* what;
        std::string received;
        bool bare;
    };
    const Case cases[] = {
        {"proper line ends so far", "GET / HTTP/1.1\r\nHost: a\r\n", false},
        {"a CR still waiting for its LF", "GET / HTTP/1.1\r", false},
        {"nothing yet", "", false},
        {"line feeds alone", "GET / HTTP/1.1\nHost: a\n\n", true},
        {"a line feed alone first", "\n", true},
        {"a CR followed by another byte", "GET / HTTP/1.1\rHost: a", true},
        {"a bare LF after proper ones", "GET / HTTP/1.1\r\nHost: a\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(has_bare_line_end(c.received), c.bare) << c.what;
    // A door looks again from the last byte it had: a chunk that starts at the LF of a proper
    // CR LF is no bare line end, a CR left waiting that meets another byte is.
    const std::string proper = "GET / HTTP/1.1\r\nHost: a\r\n";
    EXPECT_FALSE(has_bare_line_end(proper, proper.size() - 1));
    EXPECT_TRUE(has_bare_line_end("GET / HTTP/1.1\rX", 14));
}

TEST(HttpRequestHead, KeepsTheConnectionAsTheSenderAsks) {
    struct Case {
        const char* version;
        const char* connection;  // null: no Connection field
        bool keep;
    };
    const Case cases[] = {
        {"HTTP/1.1", nullptr, true},
        {"HTTP/1.1", "close", false},
        {"HTTP/1.1", "Keep-Alive, CLOSE", false},
        {"HTTP/1.1", "upgrade", true},
        {"HTTP/1.0", nullptr, false},
        {"HTTP/1.0", "keep-alive", true},
        {"HTTP/1.0", "TE, Keep-Alive", true},
    };
    for (const auto& c : cases) {
        std::string text = std::string("GET / ") + c.version + "\r\n";
        if (c.connection) text += std::string("Connection: ") + c.connection + "\r\n";
        auto head = parse_request_head(text + "\r\n");
        ASSERT_TRUE(head) << head.error();
        EXPECT_EQ(head->wants_keep_alive(), c.keep)
            << c.version << " " << (c.connection ? c.connection : "(none)");
    }
}

}  // namespace
}  // namespace quillbay
