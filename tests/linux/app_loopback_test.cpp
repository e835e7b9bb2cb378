// The loopback door through the real program: `quillbay serve --no-open --port 0` in a child
// process, spoken to over a plain socket so every header is exactly what the test says.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/loopback_client.hpp"
#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

namespace fs = std::filesystem;

using testing::Address;
using testing::connect_loopback;
using testing::exchange;
using testing::exchange_text;
using testing::parse_address;
using testing::Request;
using testing::Response;

// The program as a child process with its own HOME and trash, no display and no applications to
// open anything with, stopped when the test ends.
class ServedProgram {
  public:
    // `data_dirs` holds the applications the program may find; none unless given.
    ServedProgram(const fs::path& home,
                  std::vector<std::string> options = {"serve", "--no-open", "--port", "0"},
                  std::optional<rlim_t> descriptor_limit = std::nullopt,
                  std::optional<fs::path> data_dirs = std::nullopt)
        : program_(with_program(std::move(options), descriptor_limit),
                   {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                    "XDG_CONFIG_HOME=" + (home / "config").string(),
                    "XDG_DATA_DIRS=" + data_dirs.value_or(home / "no-applications").string(),
                    "PATH=/usr/bin:/bin"},
                   testing::Env::only_given),
          first_line_(program_.first_line()) {}

    const std::string& first_line() const { return first_line_; }
    std::string error_text() const { return program_.err(); }
    pid_t pid() const { return program_.pid(); }

  private:
    // A descriptor limit is set by prlimit, which then becomes the program: the limit holds
    // before the program opens anything of its own.
    static std::vector<std::string> with_program(std::vector<std::string> options,
                                                 std::optional<rlim_t> descriptor_limit) {
        options.insert(options.begin(), QUILLBAY_BIN);
        if (descriptor_limit) {
            const std::string n = std::to_string(*descriptor_limit);
            options.insert(options.begin(), {"/usr/bin/prlimit", "--nofile=" + n + ":" + n, "--"});
        }
        return options;
    }

    testing::StartedProgram program_;
    std::string first_line_;
};

class LoopbackDoor : public testing::DoorTest {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillbay-loopback-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "home" / "data");
        program_.emplace(root_ / "home",
                         std::vector<std::string>{"serve", "--no-open", "--port", "0"},
                         descriptor_limit());
        auto address = parse_address(program_->first_line());
        ASSERT_TRUE(address) << "address line: " << program_->first_line();
        address_ = *address;
    }
    void TearDown() override {
        program_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    virtual std::optional<rlim_t> descriptor_limit() const { return std::nullopt; }

    static void expect_no_cors(const Response& r) {
        for (const auto& [name, value] : r.headers)
            EXPECT_FALSE(name.starts_with("access-control-")) << name << ": " << value;
    }

    fs::path root_;
    std::optional<ServedProgram> program_;
};

TEST_F(LoopbackDoor, AnnouncesALoopbackAddressWithALongRandomTokenFreshEachRun) {
    // 128 bits at least, as hex.
    EXPECT_GE(address_.token.size(), 32u);
    EXPECT_GT(address_.port, 0);

    // A second program on a port we chose gets a token of its own.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    int chosen = ntohs(addr.sin_port);
    ::close(probe);

    ServedProgram second(root_ / "home", {"serve", "--no-open", "--port", std::to_string(chosen)});
    auto other = parse_address(second.first_line());
    ASSERT_TRUE(other) << second.first_line();
    EXPECT_EQ(other->port, chosen);
    EXPECT_NE(other->token, address_.token);
}

// With neither DISPLAY nor WAYLAND_DISPLAY, plain `quillbay` serves instead and says so, and
// `quillbay serve` prints its address: neither launches a browser, though one is the default for
// web addresses here (a stand-in that notes each address it is given).
TEST_F(LoopbackDoor, WithoutADisplayTheProgramServesAndLaunchesNothing) {
    const fs::path apps = root_ / "apps";
    const fs::path launched = root_ / "launched";
    fs::create_directories(apps / "applications");
    const fs::path browser = root_ / "browser.sh";
    std::ofstream(browser) << "#!/bin/sh\necho \"$@\" >> '" << launched.string() << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    std::ofstream(apps / "applications" / "test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << browser.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    fs::create_directories(root_ / "home" / "config");
    std::ofstream(root_ / "home" / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n";

    const struct {
        std::vector<std::string> options;
        std::string says;
    } cases[] = {
        {{}, "no display available; serving on loopback instead"},
        {{"serve"}, "no display available; open the address below in a browser"},
    };
    for (const auto& c : cases) {
        ServedProgram served(root_ / "home", c.options, std::nullopt, apps);
        auto address = parse_address(served.first_line());
        ASSERT_TRUE(address) << served.first_line() << served.error_text();
        Request get;
        get.method = "GET";
        get.path = "/";
        get.headers = {{"Host", address->host()}};
        auto page = exchange(address->port, get);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        // A call is answered on the main loop, which runs only after any browser was started.
        auto answer =
            exchange(address->port, testing::page_call(*address, R"({"cmd":"platform","args":{}})"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->body, "\"linux\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fs::exists(launched)) << "a browser was launched for " << served.first_line();
        EXPECT_NE(served.error_text().find(c.says), std::string::npos) << served.error_text();
    }
}

TEST_F(LoopbackDoor, ServesThePageWithoutTokenAndFallsBackToTheEntryPage) {
    Request get;
    get.method = "GET";
    get.headers = {{"Host", host()}};

    get.path = "/";
    auto entry = send(get);
    EXPECT_EQ(entry.status, 200);
    EXPECT_EQ(entry.headers["content-type"], "text/html; charset=utf-8");
    EXPECT_NE(entry.body.find("<title>Quillbay</title>"), std::string::npos);
    expect_no_cors(entry);

    std::smatch script;
    ASSERT_TRUE(
        std::regex_search(entry.body, script, std::regex(R"re(src="(/assets/[^"]+\.js)")re")));
    get.path = script[1];
    auto bundle = send(get);
    EXPECT_EQ(bundle.status, 200);
    EXPECT_EQ(bundle.headers["content-type"], "text/javascript; charset=utf-8");
    EXPECT_FALSE(bundle.body.empty());

    get.path = "/storage/deep/route";
    auto route = send(get);
    EXPECT_EQ(route.status, 200);
    EXPECT_EQ(route.body, entry.body);

    // Even the page is not served under a name that only resolves here.
    get.path = "/";
    get.headers = {{"Host", "rebound.example:" + std::to_string(address_.port)}};
    EXPECT_EQ(send(get).status, 403);
}

TEST_F(LoopbackDoor, CommandsRoundTripWithTheirAnswersAndErrors) {
    fs::create_directories(root_ / "scanned" / "inner");
    std::ofstream(root_ / "scanned" / "inner" / "clip.mp4") << std::string(100000, 'v');

    // Asked as a browser asks, accepting compressed answers: a loopback answer is never worth
    // compressing, and the monitor's answer every second made that cost show.
    Request scan_call =
        call({{"cmd", "scan_directory"}, {"args", {{"path", (root_ / "scanned").string()}}}});
    scan_call.headers.emplace_back("Accept-Encoding", "gzip, deflate, br");
    auto scan = send(scan_call);
    ASSERT_EQ(scan.status, 200) << scan.body;
    EXPECT_EQ(scan.headers["content-type"], "application/json; charset=utf-8");
    EXPECT_FALSE(scan.headers.contains("content-encoding")) << scan.headers["content-encoding"];
    expect_no_cors(scan);
    auto result = nlohmann::json::parse(scan.body);
    EXPECT_EQ(result["tree"]["size"], 100000);
    EXPECT_EQ(result["categories"][0]["key"], "video");
    EXPECT_EQ(result["categories"][0]["bytes"], 100000);

    struct Case {
        const char* what;
        std::string body;
        int status;
        std::string error;
    };
    std::string missing = (root_ / "missing").string();
    const Case cases[] = {
        {"the command's own error",
         nlohmann::json{{"cmd", "scan_directory"}, {"args", {{"path", missing}}}}.dump(), 422,
         "Path does not exist: " + missing},
        {"a missing argument", R"({"cmd":"scan_directory","args":{}})", 422,
         "command scan_directory missing required key path"},
        {"an unknown command", R"({"cmd":"Scan_Directory","args":{}})", 422,
         "Unknown command: Scan_Directory"},
        {"not JSON", "{cmd: scan_directory}", 400, ""},
        {"no command name", R"({"args":{}})", 400, ""},
        {"args not an object", R"({"cmd":"scan_directory","args":[1]})", 400, ""},
    };
    for (const auto& c : cases) {
        Request r = call(nullptr);
        r.body = c.body;
        auto response = send(r);
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        auto body = nlohmann::json::parse(response.body, nullptr, false);
        ASSERT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << response.body;
        if (!c.error.empty()) {
            EXPECT_EQ(body["error"], c.error) << c.what;
        }
    }
}

// Each refusal is tried with a call that would move a file to the trash; the file must still be
// where it was afterwards. The same call made properly then does move it, so the refusals are
// what kept it.
TEST_F(LoopbackDoor, RefusedCallsRunNothing) {
    fs::path victim = root_ / "home" / "keep-me.txt";
    std::ofstream(victim) << "still here";
    nlohmann::json trash_it = {{"cmd", "delete_to_trash"},
                               {"args", {{"paths", {victim.string()}}}}};

    auto with = [&](auto change) {
        Request r = call(trash_it);
        change(r);
        return r;
    };
    auto set_header = [](Request& r, const std::string& name, std::optional<std::string> value) {
        std::erase_if(r.headers, [&](const auto& h) { return h.first == name; });
        if (value) r.headers.emplace_back(name, *value);
    };
    std::string wrong_token = address_.token;
    wrong_token.back() = wrong_token.back() == '0' ? '1' : '0';
    std::string port = std::to_string(address_.port);

    struct Case {
        const char* what;
        Request request;
        int status;
    };
    const Case cases[] = {
        {"no token", with([&](Request& r) { set_header(r, "X-Quillbay-Token", std::nullopt); }),
         401},
        {"wrong token", with([&](Request& r) { set_header(r, "X-Quillbay-Token", wrong_token); }),
         401},
        {"token with more after it",
         with([&](Request& r) { set_header(r, "X-Quillbay-Token", address_.token + "0"); }), 401},
        {"token in the query instead", with([&](Request& r) {
             set_header(r, "X-Quillbay-Token", std::nullopt);
             r.path = "/call?token=" + address_.token;
         }),
         401},
        {"host of another name",
         with([&](Request& r) { set_header(r, "Host", "rebound.example:" + port); }), 403},
        {"host on another port", with([&](Request& r) { set_header(r, "Host", "127.0.0.1:1"); }),
         403},
        // HTTP/1.1 without a Host is malformed.
        {"no host", with([&](Request& r) { set_header(r, "Host", std::nullopt); }), 400},
        {"foreign origin",
         with([&](Request& r) { set_header(r, "Origin", "http://evil.example"); }), 403},
        {"opaque origin", with([&](Request& r) { set_header(r, "Origin", "null"); }), 403},
        {"origin on another port",
         with([&](Request& r) { set_header(r, "Origin", "http://127.0.0.1:1"); }), 403},
        {"oversized body", with([&](Request& r) { r.body += std::string(1024 * 1024, ' '); }), 413},
        {"not a POST", with([&](Request& r) { r.method = "PUT"; }), 405},
    };
    for (const auto& c : cases) {
        auto response = send(c.request);
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        expect_no_cors(response);
        ASSERT_TRUE(fs::exists(victim)) << "the refused call (" << c.what << ") ran";
    }

    // A CORS preflight gets nothing that would let another page call.
    Request preflight;
    preflight.method = "OPTIONS";
    preflight.headers = {{"Host", host()},
                         {"Origin", "http://evil.example"},
                         {"Access-Control-Request-Method", "POST"},
                         {"Access-Control-Request-Headers", "x-quillbay-token"}};
    auto pre = send(preflight);
    EXPECT_NE(pre.status, 200);
    expect_no_cors(pre);

    // A localhost host and origin are ours too, and without an Origin the call is allowed.
    auto made = send(with([&](Request& r) {
        set_header(r, "Host", "localhost:" + port);
        set_header(r, "Origin", std::nullopt);
    }));
    ASSERT_EQ(made.status, 200) << made.body;
    EXPECT_EQ(made.body, "10");
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_TRUE(fs::exists(root_ / "home" / "data" / "Trash" / "files" / "keep-me.txt"));
}

std::size_t open_descriptors(pid_t pid) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++count;
    return count;
}

// A figure of /proc/PID/status in KiB: "VmRSS" (resident now) or "VmHWM" (the most resident yet).
long status_kib(pid_t pid, std::string_view name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

long resident_kib(pid_t pid) {
    return status_kib(pid, "VmRSS");
}

// The same door with only 64 descriptors to hold its connections in.
class LoopbackDoorUnderPressure : public LoopbackDoor {
  protected:
    std::optional<rlim_t> descriptor_limit() const override { return 64; }

    // Connections close a moment after their answers are read, so give the count a little time.
    std::size_t settled_descriptors(std::size_t expected) const {
        std::size_t now = open_descriptors(program_->pid());
        // Closed connections are released by the server's threads; on a loaded machine that
        // can take a while.
        for (int i = 0; i < 300 && now != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            now = open_descriptors(program_->pid());
        }
        return now;
    }
};

// A page file, an inline call, a call run on a worker and an unknown command: every kind of
// answer, each answered connection released.
TEST_F(LoopbackDoorUnderPressure, ThousandsOfCallsAreAnsweredAndReleaseTheirConnections) {
    fs::create_directories(root_ / "scanned");
    std::ofstream(root_ / "scanned" / "a.txt") << "abc";
    Request page;
    page.method = "GET";
    page.path = "/";
    page.headers = {{"Host", host()}};
    struct Kind {
        const char* what;
        Request request;
        int status;
    };
    const Kind kinds[] = {
        {"a page file", page, 200},
        {"an inline call", call({{"cmd", "platform"}, {"args", nlohmann::json::object()}}), 200},
        {"a worker call",
         call({{"cmd", "scan_directory"}, {"args", {{"path", (root_ / "scanned").string()}}}}),
         200},
        {"an unknown command", call({{"cmd", "no_such_command"}}), 422},
    };
    pid_t pid = program_->pid();
    const std::size_t at_start = open_descriptors(pid);

    int wrong = 0;
    for (int i = 0; i < 2000; ++i) {
        const Kind& kind = kinds[i % std::size(kinds)];
        auto answer = exchange(address_.port, kind.request);
        if (!answer || answer->status != kind.status) {
            ++wrong;
            ADD_FAILURE() << "call " << i << " (" << kind.what << ") answered "
                          << (answer ? std::to_string(answer->status) : "nothing");
            if (wrong > 5) break;
        }
    }
    EXPECT_EQ(settled_descriptors(at_start), at_start) << "after the sequential calls";

    std::atomic<int> answered = 0;
    std::atomic<int> ready = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 200; ++i)
        clients.emplace_back([&, i] {
            const Kind& kind = kinds[i % std::size(kinds)];
            ++ready;
            while (ready.load() < 200) std::this_thread::yield();
            auto answer = exchange(address_.port, kind.request);
            // With 200 connections held open under a limit of 64, a scan may find no descriptor
            // left for its folders; failing with that text is its answer, never a wrong total.
            const bool out_of_descriptors =
                answer && answer->status == 422 &&
                answer->body.find("Too many open files") != std::string::npos;
            if (answer && (answer->status == kind.status || out_of_descriptors)) ++answered;
        });
    for (auto& client : clients) client.join();
    EXPECT_EQ(answered.load(), 200);
    EXPECT_EQ(settled_descriptors(at_start), at_start) << "after the concurrent calls";
}

// A call is judged on its headers; what follows them is never read when it is refused, however
// long the sender goes on.
TEST_F(LoopbackDoorUnderPressure, RefusesOnTheHeadersAloneWithoutReadingTheBody) {
    pid_t pid = program_->pid();
    const long rss_before = resident_kib(pid);
    auto head = [&](std::string extra) {
        return "POST /call HTTP/1.1\r\nHost: " + host() + "\r\n" + extra + "\r\n";
    };
    std::string token = "X-Quillbay-Token: " + address_.token + "\r\n";
    std::string lines;
    for (int i = 0; i < 4096; ++i) lines += "X-Line: " + std::to_string(i) + "\r\n";

    struct Case {
        const char* what;
        std::string text;
        std::size_t filler;
        int status;
    };
    const Case cases[] = {
        {"no token, 40 GiB declared and 256 MiB sent", head("Content-Length: 42949672960\r\n"),
         256u << 20, 401},
        {"a length too large for the cap, with more sent",
         head(token + "Content-Length: 99999999999\r\n"), 64u << 20, 413},
        {"a negative length", head(token + "Content-Length: -1\r\n"), 0, 400},
        {"a negative length and no token", head("Content-Length: -1\r\n"), 0, 401},
        {"a length that is not a number", head(token + "Content-Length: 12abc\r\n"), 0, 400},
        {"no length", head(token), 0, 411},
        {"a chunked body", head(token + "Transfer-Encoding: chunked\r\n"), 1u << 20, 411},
        {"a body over the cap that is not JSON",
         head(token + "Content-Type: text/plain\r\nContent-Length: 2000000\r\n"), 2u << 20, 413},
        {"a header line that never ends",
         "POST /call HTTP/1.1\r\nHost: " + host() + "\r\n" + token + "X-Endless: ", 256u << 20,
         431},
        {"more header lines than the cap", "GET / HTTP/1.1\r\nHost: " + host() + "\r\n" + lines, 0,
         431},
    };
    for (const auto& c : cases) {
        auto answer = exchange_text(address_.port, c.text, c.filler);
        ASSERT_TRUE(answer) << c.what << ": no answer";
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        EXPECT_EQ(answer->headers["connection"], "close") << c.what;
        auto body = nlohmann::json::parse(answer->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << answer->body;
    }
    // Everything sent would be hundreds of MiB had it been kept.
    EXPECT_LT(resident_kib(pid) - rss_before, 32 * 1024);

    // The door still answers properly afterwards.
    auto made = send(call({{"cmd", "platform"}}));
    EXPECT_EQ(made.status, 200) << made.body;
}

TEST_F(LoopbackDoorUnderPressure, IdleConnectionsAreClosed) {
    // One that never says anything, and one that stays open after its answer.
    int silent = connect_loopback(address_.port);
    int kept = connect_loopback(address_.port);
    ASSERT_GE(silent, 0);
    ASSERT_GE(kept, 0);
    std::string get = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    ASSERT_EQ(::send(kept, get.data(), get.size(), MSG_NOSIGNAL), static_cast<ssize_t>(get.size()));

    auto read_until_closed = [](int fd) {
        std::string got;
        char buffer[65536];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) got.append(buffer, n);
        return std::pair{n, got};
    };
    auto started = std::chrono::steady_clock::now();
    auto [silent_end, silent_got] = read_until_closed(silent);
    auto [kept_end, kept_got] = read_until_closed(kept);
    auto waited = std::chrono::steady_clock::now() - started;
    // 0 is the server's close; a timeout of the 60 s guard would be -1.
    EXPECT_EQ(silent_end, 0);
    EXPECT_TRUE(silent_got.empty());
    EXPECT_EQ(kept_end, 0);
    EXPECT_TRUE(kept_got.starts_with("HTTP/1.1 200")) << kept_got.substr(0, 100);
    EXPECT_LT(waited, std::chrono::seconds(30));
    ::close(silent);
    ::close(kept);
}

// Reads what the server sends until it closes the connection (or the client's 60 s guard ends).
std::string read_until_closed(int fd) {
    std::string got;
    char buffer[65536];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) got.append(buffer, n);
    return got;
}

// Answers one after another as they come on one connection, each read by its Content-Length
// (except the answers to HEAD requests, at these places, which have none).
std::vector<Response> split_answers(std::string text, const std::set<std::size_t>& to_head) {
    std::vector<Response> answers;
    for (;;) {
        auto end = text.find("\r\n\r\n");
        if (end == std::string::npos) break;
        auto answer = testing::parse_response(text.substr(0, end + 4));
        if (!answer) break;
        std::size_t length =
            answer->headers.contains("content-length") && !to_head.contains(answers.size())
                ? std::stoul(answer->headers["content-length"])
                : 0;
        answer->body = text.substr(end + 4, length);
        text.erase(0, end + 4 + length);
        answers.push_back(*answer);
    }
    return answers;
}

TEST_F(LoopbackDoor, RequestsMustArriveWholeWithinAFewSeconds) {
    // One that trickles its head a byte a second, one whose body stops short.
    int trickle = connect_loopback(address_.port);
    int stalled = connect_loopback(address_.port);
    ASSERT_GE(trickle, 0);
    ASSERT_GE(stalled, 0);
    std::string call_head = "POST /call HTTP/1.1\r\nHost: " + host() +
                            "\r\nX-Quillbay-Token: " + address_.token +
                            "\r\nContent-Length: 100\r\n\r\n{\"cmd\":";
    ASSERT_EQ(::send(stalled, call_head.data(), call_head.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(call_head.size()));

    const std::string slow = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    const auto started = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    pollfd watch{trickle, POLLIN, 0};
    while (sent < slow.size() && ::poll(&watch, 1, 1000) == 0)
        if (::send(trickle, slow.data() + sent++, 1, MSG_NOSIGNAL) != 1) break;
    auto trickled = testing::parse_response(read_until_closed(trickle));
    auto cut_short = testing::parse_response(read_until_closed(stalled));
    const auto waited = std::chrono::steady_clock::now() - started;

    // Told why, well before the trickle would have finished.
    for (auto answer : {trickled, cut_short}) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 408);
        EXPECT_EQ(answer->headers["connection"], "close");
        auto body = nlohmann::json::parse(answer->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << answer->body;
    }
    EXPECT_LT(sent, slow.size());
    EXPECT_LT(waited, std::chrono::seconds(30));
    ::close(trickle);
    ::close(stalled);
}

// A head written with bare line feeds is refused with 400 as soon as it arrives, not left to
// wait for an end it can never have.
TEST_F(LoopbackDoor, AHeadWithBareLineFeedsIsRefusedAtOnce) {
    for (const std::string& head :
         {"GET / HTTP/1.1\nHost: " + host() + "\n\n",
          "POST /call HTTP/1.1\r\nHost: " + host() + "\nContent-Length: 2\n\n{}"}) {
        int fd = connect_loopback(address_.port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(head.size()));
        // The connection stays open from this side: only the door's own answer ends it (a
        // head left to its deadline would get 408).
        auto answer = testing::parse_response(read_until_closed(fd));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_EQ(answer->headers["connection"], "close");
        ::close(fd);
    }
}

// Requests sent together on one kept-alive connection are answered in turn, each once; a sender
// that waits for "100 Continue" gets it before it sends its body.
TEST_F(LoopbackDoor, AKeptAliveConnectionAnswersEachRequestInTurn) {
    int fd = connect_loopback(address_.port);
    ASSERT_GE(fd, 0);
    auto post = [&](const std::string& body, const std::string& extra = "") {
        return "POST /call HTTP/1.1\r\nHost: " + host() +
               "\r\nX-Quillbay-Token: " + address_.token +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
               body;
    };
    std::string together = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n" +
                           post(R"({"cmd":"platform"})") + post(R"({"cmd":"no_such_command"})") +
                           "HEAD / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    ASSERT_EQ(::send(fd, together.data(), together.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(together.size()));

    std::string body = R"({"cmd":"home_dir"})";
    std::string waiting = post(body, "Expect: 100-continue\r\nConnection: close\r\n");
    waiting.resize(waiting.size() - body.size());
    ASSERT_EQ(::send(fd, waiting.data(), waiting.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(waiting.size()));
    // Everything before the interim answer, and the interim answer itself.
    std::string got;
    char buffer[65536];
    while (got.find("HTTP/1.1 100 Continue\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0) << "closed before 100 Continue: " << got.substr(0, 300);
        got.append(buffer, n);
    }
    ASSERT_EQ(::send(fd, body.data(), body.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(body.size()));
    got += read_until_closed(fd);
    ::close(fd);

    const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
    auto at = got.find(interim);
    ASSERT_NE(at, std::string::npos);
    got.erase(at, interim.size());
    auto answers = split_answers(got, {3});
    ASSERT_EQ(answers.size(), 5u) << got.substr(0, 500);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_NE(answers[0].body.find("<title>Quillbay</title>"), std::string::npos);
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(answers[1].body, "\"linux\"");
    EXPECT_EQ(answers[2].status, 422);
    EXPECT_EQ(answers[3].status, 200);
    EXPECT_EQ(answers[3].headers["content-length"], answers[0].headers["content-length"]);
    EXPECT_TRUE(answers[3].body.empty()) << "a HEAD answer has no body";
    EXPECT_EQ(answers[4].status, 200);
    EXPECT_EQ(answers[4].body, nlohmann::json((root_ / "home").string()).dump());
    for (std::size_t i = 0; i + 1 < answers.size(); ++i)
        EXPECT_EQ(answers[i].headers["connection"], "keep-alive") << i;
    EXPECT_EQ(answers[4].headers["connection"], "close");
}

// With every connection it may hold taken by clients that say nothing, the door closes the one
// that has waited longest to let our page in, rather than keep it waiting for their deadlines.
TEST_F(LoopbackDoorUnderPressure, ClientsThatSayNothingMakeRoomForOurPage) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        int fd = connect_loopback(address_.port);
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    auto made = send(call({{"cmd", "platform"}}));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(made.status, 200) << made.body;
    // They would hold the door for 5 s; one may be closed to make room after 2 s.
    EXPECT_LT(waited, std::chrono::seconds(4));
    for (int fd : silent) ::close(fd);
}

// Raises this test's own descriptor limit to hold `wanted`; false when the hard limit is lower.
bool allow_descriptors(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max < wanted) return false;
    limit.rlim_cur = wanted;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Clients that never finish a request, in three kinds: silent, trickling a byte every 2 s, and
// sending one endless header line 32 KiB at a time. Each one the door closes is opened again at
// once, so all of them are open together for as long as the crowd runs, on a thread of its own.
class HostileCrowd {
  public:
    HostileCrowd(int port, std::string host, int size) : port_(port), host_(std::move(host)) {
        clients_.resize(size);
        for (int i = 0; i < size; ++i) clients_[i].kind = static_cast<Kind>(i % 3);
        for (auto& c : clients_) open(c);
        thread_ = std::thread([this] { run(); });
    }
    ~HostileCrowd() {
        stop_ = true;
        thread_.join();
        for (auto& c : clients_)
            if (c.fd >= 0) ::close(c.fd);
    }
    HostileCrowd(const HostileCrowd&) = delete;
    HostileCrowd& operator=(const HostileCrowd&) = delete;

    int open_now() const { return open_now_; }
    int reopened() const { return reopened_; }

  private:
    enum class Kind { silent, trickle, endless };
    using Clock = std::chrono::steady_clock;
    struct Client {
        Kind kind = Kind::silent;
        int fd = -1;
        std::size_t sent = 0;
        Clock::time_point next;
    };

    void open(Client& c) {
        c.fd = connect_loopback(port_);
        c.sent = 0;
        c.next = Clock::now();
        if (c.fd < 0) return;
        ::fcntl(c.fd, F_SETFL, ::fcntl(c.fd, F_GETFL) | O_NONBLOCK);
        ++open_now_;
    }

    void reopen(Client& c) {
        ::close(c.fd);
        --open_now_;
        ++reopened_;
        open(c);
    }

    // What the next send of a client is, if it is due.
    std::string next_bytes(const Client& c) const {
        const std::string start = "GET / HTTP/1.1\r\nHost: " + host_ + "\r\nX-Endless: ";
        switch (c.kind) {
            case Kind::silent:
                return {};
            case Kind::trickle:
                return start.substr(c.sent % start.size(), 1);
            case Kind::endless:
                return c.sent == 0 ? start : std::string(32 * 1024, 'a');
        }
        return {};
    }

    void run() {
        const auto trickle_every = std::chrono::seconds(2);
        const auto endless_every = std::chrono::milliseconds(250);
        std::vector<pollfd> polled(clients_.size());
        char scratch[65536];
        while (!stop_) {
            for (std::size_t i = 0; i < clients_.size(); ++i)
                polled[i] = {clients_[i].fd, POLLIN, 0};
            ::poll(polled.data(), polled.size(), 50);
            const auto now = Clock::now();
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                Client& c = clients_[i];
                if (c.fd < 0) {
                    open(c);
                    continue;
                }
                if (polled[i].revents != 0) {
                    // An answer (a refusal) or the door's close: take it, and come back if closed.
                    ssize_t n = ::recv(c.fd, scratch, sizeof scratch, 0);
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        reopen(c);
                        continue;
                    }
                }
                if (now < c.next) continue;
                std::string bytes = next_bytes(c);
                if (bytes.empty()) continue;
                ssize_t n = ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    reopen(c);
                    continue;
                }
                if (n > 0) c.sent += static_cast<std::size_t>(n);
                c.next = now + (c.kind == Kind::trickle ? trickle_every : endless_every);
            }
        }
    }

    int port_;
    std::string host_;
    std::vector<Client> clients_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> open_now_ = 0;
    std::atomic<int> reopened_ = 0;
    std::thread thread_;
};

TEST_F(LoopbackDoor, AThousandHostileClientsNeitherDelayOurCallsNorSwellTheProgram) {
    constexpr int kCrowd = 1000;
    ASSERT_TRUE(allow_descriptors(kCrowd + 256))
        << "this test holds " << kCrowd << " connections and needs as many descriptors";
    const pid_t pid = program_->pid();
    // The page and a call first, so what they keep for good is counted before the crowd comes.
    Request page;
    page.method = "GET";
    page.path = "/";
    page.headers = {{"Host", host()}};
    ASSERT_EQ(send(page).status, 200);
    ASSERT_EQ(send(call({{"cmd", "platform"}})).status, 200);
    const long resident_before = resident_kib(pid);

    std::vector<double> waits_ms;
    int reopened = 0;
    {
        HostileCrowd crowd(address_.port, host(), kCrowd);
        ASSERT_EQ(crowd.open_now(), kCrowd);
        // Calls through the crowd's first seconds and past the door's deadline, when it closes
        // hundreds of them at once and they all come back.
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            const auto started = std::chrono::steady_clock::now();
            auto made = send(call({{"cmd", "platform"}}));
            waits_ms.push_back(std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - started)
                                   .count());
            EXPECT_EQ(made.status, 200) << made.body;
            EXPECT_EQ(made.body, "\"linux\"");
        }
        reopened = crowd.reopened();
    }
    const long peak = status_kib(pid, "VmHWM");

    std::string waits;
    for (double w : waits_ms) waits += std::to_string(static_cast<int>(w)) + " ms ";
    // Typically a few milliseconds each; a second is what the page may wait at most.
    for (double w : waits_ms) EXPECT_LT(w, 1000.0) << "calls took " << waits;
    // The door closed the crowd's connections (deadlines, the head cap) and they came back.
    EXPECT_GE(reopened, kCrowd / 2) << "calls took " << waits;
    EXPECT_LT(peak - resident_before, 64 * 1024)
        << "resident before " << resident_before << " KiB, at most " << peak << " KiB";
    std::cout << "calls through the crowd took " << waits << "; " << reopened
              << " hostile connections closed by the door; resident " << resident_before
              << " KiB before, " << peak << " KiB at most\n";
}

}  // namespace
}  // namespace quillbay
