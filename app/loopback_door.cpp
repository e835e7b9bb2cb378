#include "app/loopback_door.hpp"

#include <array>
#include <charconv>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/loopback_host.hpp"
#include "app/start_path.hpp"
#include "core/bridge/call_envelope.hpp"
#include "core/bridge/dispatcher.hpp"

namespace quillbay {
namespace {

// Commands carry paths and small objects; anything near this is not a call from our page.
constexpr std::size_t kMaxCallBody = 1024 * 1024;
constexpr const char* kTokenHeader = "X-Quillbay-Token";
// Answers to calls. The HTTP library compresses plain "application/json" for a browser that
// accepts it, at its highest setting: for a monitor calling once a second that alone cost more
// than half a percent of a core, to save bytes on a loopback socket. It leaves this spelling be.
constexpr const char* kAnswerType = "application/json; charset=utf-8";
// A connection holds one handler thread while a request is read or its answer awaited, so a few
// slow commands never keep the page's files waiting; a browser opens at most six per host.
constexpr std::size_t kHandlerThreads = 32;
// An idle connection is closed after this long; a request must arrive within it, a little at a
// time at most this far apart.
constexpr time_t kIdleSeconds = 5;
// One request per connection. The HTTP library watches an idle kept-alive connection by waking
// every 10 ms, which alone costs about a third of a percent of a core per connection the browser
// holds open; a monitor calling once a second would keep one open for good. A fresh loopback
// connection per call costs far less.
constexpr std::size_t kRequestsPerConnection = 1;

using Handled = httplib::Server::HandlerResponse;

std::string error_body(std::string_view text) {
    nlohmann::json body = {{"error", std::string(text)}};
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Handled refuse(httplib::Response& res, int status, std::string_view text) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Connection", "close");
    // The body of a refused call is never read, so the connection must end with the answer, or
    // the library would go on to read that body as the next request. A provider that reports
    // failure once it has written the whole answer is the library's one way to end it.
    auto body = std::make_shared<const std::string>(error_body(text));
    res.set_content_provider(
        body->size(), kAnswerType,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            sink.write(body->data() + offset, length);
            return false;
        });
    return Handled::Handled;
}

// The declared body length, when the header is one plain decimal number; a value too large to
// hold, a sign or anything else is not a length.
std::optional<std::uint64_t> declared_length(const httplib::Request& req) {
    if (req.get_header_value_count("Content-Length") != 1) return std::nullopt;
    std::string text = req.get_header_value("Content-Length");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The library's own listen queue is a handful long; this one asks the system for its usual size.
class DoorServer : public httplib::Server {
  public:
    bool widen_listen_queue() { return quillbay::widen_listen_queue(svr_sock_); }
};

class LoopbackDoor {
  public:
    LoopbackDoor(const AppContext& context, Dispatcher& dispatcher, std::string token)
        : context_(context), dispatcher_(dispatcher), token_(std::move(token)) {}

    std::expected<std::uint16_t, std::string> listen(std::uint16_t port) {
        server_.new_task_queue = [] { return new httplib::ThreadPool(kHandlerThreads); };
        server_.set_socket_options(set_listen_socket_options);
        server_.set_keep_alive_timeout(kIdleSeconds);
        server_.set_read_timeout(kIdleSeconds);
        server_.set_write_timeout(kIdleSeconds);
        server_.set_keep_alive_max_count(kRequestsPerConnection);
        server_.set_payload_max_length(kMaxCallBody);
        server_.set_pre_routing_handler(
            [this](const httplib::Request& req, httplib::Response& res) {
                return on_headers(req, res);
            });
        server_.Post("/call", [this](const httplib::Request& req, httplib::Response& res) {
            call(req, res);
        });
        server_.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                std::string text = "The door failed";
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    text = e.what();
                } catch (...) {
                }
                refuse(res, 500, text);
            });

        if (port == 0) {
            int chosen = server_.bind_to_any_port("127.0.0.1");
            if (chosen <= 0) return std::unexpected(last_socket_error());
            port_ = static_cast<std::uint16_t>(chosen);
        } else {
            if (!server_.bind_to_port("127.0.0.1", port))
                return std::unexpected(last_socket_error());
            port_ = port;
        }
        if (!server_.widen_listen_queue()) return std::unexpected(last_socket_error());
        hosts_ = {"127.0.0.1:" + std::to_string(port_), "localhost:" + std::to_string(port_)};
        origins_ = {"http://" + hosts_[0], "http://" + hosts_[1]};
        return port_;
    }

    // Accepts on a thread of its own; the main loop keeps the caller's thread.
    void start() {
        std::thread([this] { server_.listen_after_bind(); }).detach();
    }

  private:
    // Every refusal of the door happens here, on the headers alone and before a byte of the body
    // is read, so a refused call never reaches the dispatcher and never costs its body's memory.
    Handled on_headers(const httplib::Request& req, httplib::Response& res) const {
        if (!req.has_header("Host")) return refuse(res, 400, "Host required");
        // A page on another name that resolves here (DNS rebinding) carries its own Host.
        std::string host = req.get_header_value("Host");
        if (host != hosts_[0] && host != hosts_[1]) return refuse(res, 403, "Host not allowed");
        if (req.path != "/call") return serve_file(req, res);

        if (req.method != "POST") {
            res.set_header("Allow", "POST");
            return refuse(res, 405, "Calls are POST requests");
        }
        if (req.has_header("Origin")) {
            std::string origin = req.get_header_value("Origin");
            if (origin != origins_[0] && origin != origins_[1])
                return refuse(res, 403, "Origin not allowed");
        }
        if (!req.has_header(kTokenHeader) ||
            !same_secret(req.get_header_value(kTokenHeader), token_))
            return refuse(res, 401, "Missing or wrong token");
        // Only bodies of a declared length, so the cap holds before a byte of it is read.
        if (req.has_header("Transfer-Encoding") || !req.has_header("Content-Length"))
            return refuse(res, 411, "Content-Length required");
        auto length = declared_length(req);
        if (!length) return refuse(res, 400, "Content-Length is not a length");
        if (*length > kMaxCallBody) return refuse(res, 413, "Request body too large");
        return Handled::Unhandled;
    }

    Handled serve_file(const httplib::Request& req, httplib::Response& res) const {
        if (req.method != "GET" && req.method != "HEAD") {
            res.status = 405;
            res.set_header("Allow", "GET, HEAD");
            res.set_header("Connection", "close");
            return Handled::Handled;
        }
        auto asset = load_asset(context_.assets, req.path);
        if (!asset) {
            res.status = 500;
            res.set_content(asset.error(), "text/plain");
            return Handled::Handled;
        }
        // Bundles carry a content hash in their names; the entry page must always be fresh.
        res.set_header("Cache-Control", asset->key.starts_with("/assets/")
                                            ? "public, max-age=31536000, immutable"
                                            : "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Referrer-Policy", "no-referrer");
        res.status = 200;
        res.set_content(std::move(asset->body), std::string(asset->content_type));
        return Handled::Handled;
    }

    void call(const httplib::Request& req, httplib::Response& res) {
        const std::string& body = req.body;
        if (body.size() > kMaxCallBody) {
            refuse(res, 413, "Request body too large");
            return;
        }
        auto call = read_call_envelope(nlohmann::json::parse(body, nullptr, false));
        if (!call) {
            refuse(res, 400, call.error());
            return;
        }
        auto& [name, args] = *call;
        res.set_header("Cache-Control", "no-store");
        if (!dispatcher_.has(name)) {
            res.status = 422;
            res.set_content(error_body(unknown_command_text(name)), kAnswerType);
            return;
        }

        // Inline commands belong on the main loop's thread; this handler thread waits for the
        // answer, from whichever thread it comes.
        auto promise = std::make_shared<std::promise<CommandOutcome>>();
        auto answer = promise->get_future();
        post_to_main_loop([this, name, promise, args = std::move(args)]() mutable {
            dispatcher_.dispatch(name, std::move(args), [promise](CommandOutcome outcome) {
                promise->set_value(std::move(outcome));
            });
        });
        CommandOutcome outcome = answer.get();
        if (outcome) {
            res.status = 200;
            res.set_content(std::move(*outcome), kAnswerType);
        } else {
            res.status = 422;
            res.set_content(error_body(outcome.error()), kAnswerType);
        }
    }

    const AppContext& context_;
    Dispatcher& dispatcher_;
    std::string token_;
    DoorServer server_;
    std::uint16_t port_ = 0;
    std::array<std::string, 2> hosts_;
    std::array<std::string, 2> origins_;
};

}  // namespace

bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    volatile unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::optional<std::string> fresh_token() {
    std::array<unsigned char, 32> bytes;
    if (!fill_from_system_random(bytes)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

std::expected<std::string, std::string> start_loopback_door(const AppContext& context,
                                                            Dispatcher& dispatcher,
                                                            const ServeOptions& options) {
    auto token = fresh_token();
    if (!token)
        return std::unexpected("cannot read the system's random source for the access token");
    // Handler threads may still wait on long commands when the loop ends and the process exits,
    // so the door is never torn down under them.
    auto* door = new LoopbackDoor(context, dispatcher, *token);
    auto port = door->listen(options.port.value_or(0));
    if (!port)
        return std::unexpected(
            "cannot listen on 127.0.0.1" +
            (options.port ? ":" + std::to_string(*options.port) : std::string()) + ": " +
            port.error());
    door->start();
    return with_start_path("http://127.0.0.1:" + std::to_string(*port) + "/#token=" + *token,
                           options.start_path);
}

int run_loopback_door(const AppContext& context, Dispatcher& dispatcher,
                      const ServeOptions& options) {
    auto url = start_loopback_door(context, dispatcher, options);
    if (!url) {
        std::cerr << "quillbay: " << url.error() << "\n";
        return 1;
    }
    std::cout << "Quillbay is serving on " << *url << std::endl;
    if (options.open_browser) {
        if (auto opened = open_in_default_browser(*url); !opened)
            std::cerr << "quillbay: could not open a browser (" << opened.error()
                      << "); open the address above yourself\n";
    }
    run_main_loop();
    return 0;
}

}  // namespace quillbay
