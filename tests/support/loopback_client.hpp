#pragma once
// A bare HTTP client for the loopback door's tests: one request per connection over a plain
// socket, so every header is exactly what the test says. Winsock on Windows, POSIX elsewhere.

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/ascii_case.hpp"

namespace quillbay::testing {

#ifdef _WIN32
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
inline void close_socket(Socket s) {
    ::closesocket(s);
}
inline constexpr int kNoSignal = 0;
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void close_socket(Socket s) {
    ::close(s);
}
inline constexpr int kNoSignal = MSG_NOSIGNAL;
#endif

struct Response {
    int status = 0;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct Request {
    std::string method = "POST";
    std::string path = "/call";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Where a served program listens and the token its page carries, read from the line it prints.
struct Address {
    int port = 0;
    std::string token;

    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
};

inline std::optional<Address> parse_address(const std::string& line) {
    static const std::regex form(
        R"(^Quillbay is serving on http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]+)\r?\n$)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return std::nullopt;
    return Address{std::stoi(m[1]), m[2]};
}

// A call as our own page makes it: its host, its origin, its token and a JSON body.
inline Request page_call(const Address& address, std::string body) {
    Request r;
    r.headers = {{"Host", address.host()},
                 {"Origin", "http://" + address.host()},
                 {"Content-Type", "application/json"},
                 {"X-Quillbay-Token", address.token}};
    r.body = std::move(body);
    return r;
}

// A connection to 127.0.0.1:port, or kNoSocket.
inline Socket connect_loopback(int port) {
#ifdef _WIN32
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return kNoSocket;
    Socket fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Only a guard against a hung server taking the whole run with it.
    DWORD guard = 60000;
#else
    Socket fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval guard{60, 0};
#endif
    if (fd == kNoSocket) return kNoSocket;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&guard), sizeof guard);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&guard), sizeof guard);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close_socket(fd);
        return kNoSocket;
    }
    return fd;
}

inline std::optional<Response> parse_response(const std::string& answer) {
    auto head_end = answer.find("\r\n\r\n");
    if (head_end == std::string::npos) return std::nullopt;
    Response response;
    std::istringstream head(answer.substr(0, head_end));
    std::string line;
    std::getline(head, line);
    if (std::sscanf(line.c_str(), "HTTP/1.%*d %d", &response.status) != 1) return std::nullopt;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        response.headers[ascii_lower(line.substr(0, colon))] = value;
    }
    response.body = answer.substr(head_end + 4);
    return response;
}

// Sends `text` and then up to `filler` more bytes for as long as the server takes them, and reads
// the answer until the server closes the connection.
inline std::optional<Response> exchange_text(int port, const std::string& text,
                                             std::size_t filler = 0) {
    Socket fd = connect_loopback(port);
    if (fd == kNoSocket) return std::nullopt;
    // The server may refuse and close before it has read a large body; that is its right.
    bool open = true;
    for (std::size_t sent = 0; open && sent < text.size();) {
        auto n = ::send(fd, text.data() + sent, static_cast<int>(text.size() - sent), kNoSignal);
        if (n <= 0)
            open = false;
        else
            sent += static_cast<std::size_t>(n);
    }
    static const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; open && sent < filler; sent += chunk.size())
        open = ::send(fd, chunk.data(), static_cast<int>(chunk.size()), kNoSignal) > 0;
    std::string answer;
    char buffer[65536];
    for (int n; (n = static_cast<int>(::recv(fd, buffer, sizeof buffer, 0))) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close_socket(fd);
    return parse_response(answer);
}

// One request on its own connection; the answer is read until the server closes it.
inline std::optional<Response> exchange(int port, const Request& request) {
    std::string text = request.method + " " + request.path + " HTTP/1.1\r\n";
    for (const auto& [name, value] : request.headers) text += name + ": " + value + "\r\n";
    text += "Connection: close\r\n";
    if (request.method == "POST")
        text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
    text += "\r\n" + request.body;
    return exchange_text(port, text);
}

// A test of a served program's door: once the fixture has read the address, calls go out as our
// own page makes them.
class DoorTest : public ::testing::Test {
  protected:
    std::string host() const { return address_.host(); }

    Request call(const nlohmann::json& body) const { return page_call(address_, body.dump()); }

    Response send(const Request& request) const {
        auto response = exchange(address_.port, request);
        EXPECT_TRUE(response) << "no HTTP answer";
        return response.value_or(Response{});
    }

    Address address_;
};

}  // namespace quillbay::testing
