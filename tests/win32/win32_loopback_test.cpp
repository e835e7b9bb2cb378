// The loopback door of the Windows program: `quillbay.exe serve --no-open --port 0` started by
// the test, spoken to over Winsock. The door's code is the one the Linux tests drive through
// every refusal; here each protection is checked to hold on this system too.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/loopback_client.hpp"
#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

using testing::Address;
using testing::exchange;
using testing::exchange_text;
using testing::parse_address;
using testing::Request;
using testing::Response;

// Each test runs against its own freshly started program, because GoogleTest builds a new fixture
// object for every test. SetUp starts the program and reads its address line. The inherited
// address_ then holds the port and token that the tests put into their requests.
class Win32LoopbackDoor : public testing::DoorTest {
  protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so the port is known only once the program has
        // printed its address.
        program_.emplace(
            std::vector<std::string>{QUILLBAY_BIN, "serve", "--no-open", "--port", "0"});
        const std::string line = program_->first_line();
        auto address = parse_address(line);
        // A fatal failure here keeps the test body from running, so no test works with an unset
        // address_.
        ASSERT_TRUE(address) << "address line: " << line << program_->err();
        address_ = *address;
        // Each hex digit carries 4 bits, so 64 digits make 256.
        EXPECT_EQ(address_.token.size(), 64u) << "the token is 256 random bits as hex";
    }

    std::optional<testing::StartedProgram> program_;
};

TEST_F(Win32LoopbackDoor, ServesThePageAndAnswersOurPagesCalls) {
    Request get;
    get.method = "GET";
    get.path = "/";
    get.headers = {{"Host", host()}};
    // The page request carries only Host and no token, unlike the calls below.
    auto page = send(get);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.headers["content-type"], "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<title>Quillbay</title>"), std::string::npos);

    auto platform = send(call({{"cmd", "platform"}, {"args", nlohmann::json::object()}}));
    EXPECT_EQ(platform.status, 200) << platform.body;
    EXPECT_EQ(platform.body, "\"windows\"");

    auto missing = send(call({{"cmd", "scan_directory"}, {"args", nlohmann::json::object()}}));
    EXPECT_EQ(missing.status, 422);
    EXPECT_EQ(nlohmann::json::parse(missing.body, nullptr, false)["error"],
              "command scan_directory missing required key path");

    // Another run, another token, from the system's random source.
    testing::StartedProgram second({QUILLBAY_BIN, "serve", "--no-open", "--port", "0"});
    auto other = parse_address(second.first_line());
    ASSERT_TRUE(other);
    EXPECT_NE(other->token, address_.token);
    // The first program is still running and holds its port, so the second must be given another.
    EXPECT_NE(other->port, address_.port);
}

TEST_F(Win32LoopbackDoor, RefusesEveryCallThatIsNotOurPagesOwn) {
    const nlohmann::json platform = {{"cmd", "platform"}, {"args", nlohmann::json::object()}};
    // Every case starts from a fresh valid call and changes one thing, so the status it gets can
    // be put down to that change.
    auto with = [&](auto change) {
        Request r = call(platform);
        change(r);
        return r;
    };
    // The old header is removed before the new one is added, so the request never carries both.
    // The name must match exactly, including case; std::nullopt only removes.
    auto set_header = [](Request& r, const std::string& name, std::optional<std::string> value) {
        std::erase_if(r.headers, [&](const auto& h) { return h.first == name; });
        if (value) r.headers.emplace_back(name, *value);
    };
    std::string wrong_token = address_.token;
    // Only the last digit changes, so the length stays right: a final 'a' becomes '0', and a final
    // '0' becomes '1'.
    wrong_token.back() = wrong_token.back() == '0' ? '1' : '0';

    struct Case {
        const char* what;
        Request request;
        int status;
    };
    // The oversized body is a valid call followed by 1,048,576 spaces. JSON allows trailing
    // spaces, so only its size is wrong.
    const Case cases[] = {
        {"no token", with([&](Request& r) { set_header(r, "X-Quillbay-Token", std::nullopt); }),
         401},
        {"wrong token", with([&](Request& r) { set_header(r, "X-Quillbay-Token", wrong_token); }),
         401},
        {"host of another name", with([&](Request& r) {
             // The port stays correct, so the refusal must come from the host name.
             set_header(r, "Host", "rebound.example:" + std::to_string(address_.port));
         }),
         403},
        {"no host", with([&](Request& r) { set_header(r, "Host", std::nullopt); }), 400},
        {"foreign origin",
         with([&](Request& r) { set_header(r, "Origin", "http://evil.example"); }), 403},
        {"oversized body", with([&](Request& r) { r.body += std::string(1024 * 1024, ' '); }), 413},
        {"a GET of the call address", with([&](Request& r) {
             r.method = "GET";
             r.body.clear();
         }),
         405},
    };
    for (const auto& c : cases) {
        auto response = send(c.request);
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        // Without exceptions, a body that is not JSON parses to a discarded value, which fails the
        // is_object check below and does not end the test.
        auto body = nlohmann::json::parse(response.body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << response.body;
        // A refusal must not grant cross-origin access either, or a browser could let a foreign
        // page read it.
        for (const auto& [name, value] : response.headers)
            EXPECT_FALSE(name.starts_with("access-control-")) << c.what << ": " << name;
    }

    // Judged on the headers alone: a huge declared body is refused without being read.
    auto huge = exchange_text(address_.port,
                              "POST /call HTTP/1.1\r\nHost: " + host() + "\r\nX-Quillbay-Token: " +
                                  address_.token + "\r\nContent-Length: 99999999999\r\n\r\n",
                              8u << 20);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);

    // A head that never ends is refused at its cap, before the rest is read.
    auto endless = exchange_text(address_.port,
                                 "GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Endless: ", 8u << 20);
    ASSERT_TRUE(endless);
    // The X-Endless line is never finished, so the answer cannot have waited for the end of the
    // head.
    EXPECT_EQ(endless->status, 431);

    // The door still answers properly afterwards.
    EXPECT_EQ(send(call(platform)).status, 200);
}

// Two requests sent together on one connection are answered in turn; the connection is then kept
// until it has been idle for the door's few seconds.
TEST_F(Win32LoopbackDoor, AnswersRequestsInTurnAndClosesIdleConnections) {
    testing::Socket fd = testing::connect_loopback(address_.port);
    ASSERT_NE(fd, testing::kNoSocket);
    const std::string body = R"({"cmd":"platform"})";
    // Content-Length must be exact, here 18, since it alone marks where the second request begins.
    const std::string call_text =
        "POST /call HTTP/1.1\r\nHost: " + host() + "\r\nX-Quillbay-Token: " + address_.token +
        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // One buffer holds both requests, so the door must keep any bytes it reads past the first body
    // and treat them as the next request.
    const std::string both = call_text + call_text;
    ASSERT_EQ(::send(fd, both.data(), static_cast<int>(both.size()), 0),
              static_cast<int>(both.size()));
    std::string got;
    char buffer[65536];
    // Declared outside the loop because its last value is checked afterwards: 0 means the peer
    // closed in an orderly way, a negative value means recv failed.
    int n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) got.append(buffer, n);
    testing::close_socket(fd);
    EXPECT_EQ(n, 0) << "closed by the door, not the client's guard";

    // Searching from index 1 skips the status line at the start of the first answer and finds that
    // of the second.
    auto second = got.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << got;
    for (const auto& text : {got.substr(0, second), got.substr(second)}) {
        auto answer = testing::parse_response(text);
        ASSERT_TRUE(answer) << text;
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "\"windows\"");
        // Both answers promise to keep the connection, so the close seen above was not announced
        // by either of them.
        EXPECT_EQ(answer->headers["connection"], "keep-alive");
    }
}

}  // namespace
}  // namespace quillbay
