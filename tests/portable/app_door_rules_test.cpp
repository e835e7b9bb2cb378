// The loopback door's rules on request heads: which refusal comes first when several apply, and
// what a request that passes goes on to do. The program's own tests show the same rules through a
// socket; here each order is pinned down on both systems.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/door_rules.hpp"

namespace quillbay {
namespace {

// The door that the requests below are judged against. Its port and token must agree with the
// host, origin and token that page_call fills in; if they drift apart, the refusal cases stop at
// an earlier rule than the one they are meant to reach, and the passing calls are refused.
const DoorIdentity kDoor = door_identity(8080, "secret");

// Builds a head without going through the parser, so field names must be written in lower case, as
// parse_request_head delivers them. Order and repeats are kept as given.
RequestHead head(std::string method, std::string target,
                 std::vector<std::pair<std::string, std::string>> fields) {
    RequestHead h;
    h.method = std::move(method);
    h.target = std::move(target);
    h.fields = std::move(fields);
    return h;
}

// A call as our page makes it, with one field changed (a null value removes it) or added.
RequestHead page_call(std::vector<std::pair<std::string, std::optional<std::string>>> changes) {
    // These four fields make a call that passes, so a case's refusal comes from what it changes.
    std::vector<std::pair<std::string, std::string>> fields = {{"host", "127.0.0.1:8080"},
                                                               {"origin", "http://127.0.0.1:8080"},
                                                               {"x-quillbay-token", "secret"},
                                                               {"content-length", "10"}};
    for (auto& [name, value] : changes) {
        // Erasing before adding keeps a changed field single: a new host replaces the old one and
        // moves to the end of the list. For the same reason page_call cannot produce a repeated
        // field; adding() does that.
        std::erase_if(fields, [&](const auto& f) { return f.first == name; });
        if (value) fields.emplace_back(name, *value);
    }
    return head("POST", "/call", std::move(fields));
}

// Appends without looking for a field of the same name, which is how the cases get two hosts, two
// tokens or two lengths.
RequestHead adding(RequestHead h, std::string name, std::string value) {
    h.fields.emplace_back(std::move(name), std::move(value));
    return h;
}

// Cases that break two rules fix the order between them: a foreign host without a token is 403,
// not 401; GET on /call without a token is 405, not 401; a length of -1 without a token is 401,
// not 400. A repeated field is refused even when both copies agree, as with two lengths of 10.
TEST(DoorRules, RefusesInOrderOnTheHeadAlone) {
    struct Case {
        const char* what;
        RequestHead request;
        int status;
    };
    const Case cases[] = {
        {"two Host fields", adding(page_call({}), "host", "127.0.0.1:8080"), 400},
        {"a foreign host before a missing token",
         page_call({{"host", "evil.example:8080"}, {"x-quillbay-token", std::nullopt}}), 403},
        {"a page file by POST", head("POST", "/index.html", {{"host", "localhost:8080"}}), 405},
        {"a call by GET, token or not", head("GET", "/call", {{"host", "localhost:8080"}}), 405},
        {"a second origin that is not ours", adding(page_call({}), "origin", "http://evil.example"),
         403},
        {"the token twice", adding(page_call({}), "x-quillbay-token", "secret"), 401},
        {"a token of another case", page_call({{"x-quillbay-token", "SECRET"}}), 401},
        {"a bad length without the token",
         page_call({{"x-quillbay-token", std::nullopt}, {"content-length", "-1"}}), 401},
        {"a bad length", page_call({{"content-length", "+10"}}), 400},
        {"a length list", page_call({{"content-length", "10, 10"}}), 400},
        {"two lengths", adding(page_call({}), "content-length", "10"), 400},
        {"a length beyond 64 bits", page_call({{"content-length", "99999999999999999999999"}}),
         400},
        {"a chunked body", page_call({{"transfer-encoding", "chunked"}}), 411},
        {"no length", page_call({{"content-length", std::nullopt}}), 411},
        {"a body over the cap", page_call({{"content-length", "1048577"}}), 413},
        {"another expectation", page_call({{"expect", "something"}}), 417},
    };
    for (const auto& c : cases) {
        auto decision = judge_request(c.request, kDoor);
        // get_if gives null when the decision is one of the passing kinds, so the check on the
        // next line must come before the refusal is read.
        auto* refusal = std::get_if<Refusal>(&decision);
        ASSERT_NE(refusal, nullptr) << c.what;
        EXPECT_EQ(refusal->status, c.status) << c.what << ": " << refusal->text;
        EXPECT_FALSE(refusal->text.empty()) << c.what;
        // The allowed methods are named with a 405 and left empty with every other status in the
        // table.
        EXPECT_EQ(refusal->allow.empty(), c.status != 405) << c.what;
    }
}

TEST(DoorRules, PassesOurPagesRequests) {
    // 1048576 bytes is the largest body accepted; one byte more is the 413 case above.
    auto call = judge_request(page_call({{"content-length", "1048576"}}), kDoor);
    ASSERT_TRUE(std::holds_alternative<ReadCall>(call));
    EXPECT_EQ(std::get<ReadCall>(call).body_length, 1048576u);
    EXPECT_FALSE(std::get<ReadCall>(call).send_continue);

    // A call may leave out its origin, though a foreign one is refused, and may name the host as
    // localhost. The capital C in the expectation checks that its letter case does not matter.
    auto waiting = judge_request(
        page_call(
            {{"origin", std::nullopt}, {"host", "localhost:8080"}, {"expect", "100-Continue"}}),
        kDoor);
    ASSERT_TRUE(std::holds_alternative<ReadCall>(waiting));
    EXPECT_TRUE(std::get<ReadCall>(waiting).send_continue);

    // Page files need no token and no origin; a body sent with one is never read, so the
    // connection ends after the answer.
    struct Case {
        RequestHead request;
        bool head_only;
        bool close_after;
    };
    // A length of 0 means no body, so the connection can stay open; a length of 5 leaves unread
    // bytes that would be taken for the next request. A chunked body closes it too, where the same
    // field on a call is a 411.
    const Case files[] = {
        {head("GET", "/", {{"host", "127.0.0.1:8080"}}), false, false},
        {head("HEAD", "/assets/x.js?v=1", {{"host", "localhost:8080"}}), true, false},
        {head("GET", "/", {{"host", "127.0.0.1:8080"}, {"content-length", "0"}}), false, false},
        {head("GET", "/", {{"host", "127.0.0.1:8080"}, {"content-length", "5"}}), false, true},
        {head("GET", "/", {{"host", "127.0.0.1:8080"}, {"transfer-encoding", "chunked"}}), false,
         true},
    };
    for (const auto& c : files) {
        auto decision = judge_request(c.request, kDoor);
        ASSERT_TRUE(std::holds_alternative<ServeFile>(decision)) << c.request.target;
        EXPECT_EQ(std::get<ServeFile>(decision).head_only, c.head_only) << c.request.target;
        EXPECT_EQ(std::get<ServeFile>(decision).close_after, c.close_after) << c.request.target;
    }
}

// The unequal lengths matter: a comparison that stopped at the shorter text would take "abc" for
// "abcd", and an empty text for anything at all.
TEST(DoorRules, ComparesSecretsWholly) {
    EXPECT_TRUE(same_secret("abc", "abc"));
    EXPECT_FALSE(same_secret("abc", "abd"));
    EXPECT_FALSE(same_secret("abc", "abcd"));
    EXPECT_FALSE(same_secret("", "a"));
}

}  // namespace
}  // namespace quillbay
