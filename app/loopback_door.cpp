#include "app/loopback_door.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/glib_util.hpp"
#include "app/start_path.hpp"
#include "core/bridge/dispatcher.hpp"

namespace quillbay {
namespace {

// Commands carry paths and small objects; anything near this is not a call from our page.
constexpr goffset kMaxCallBody = 1024 * 1024;
constexpr const char* kTokenHeader = "X-Quillbay-Token";
constexpr const char* kGoneKey = "quillbay-client-gone";

std::string error_body(std::string_view text) {
    nlohmann::json body = {{"error", std::string(text)}};
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void respond(SoupServerMessage* msg, guint status, std::string_view content_type,
             std::string_view body) {
    soup_server_message_set_status(msg, status, nullptr);
    soup_server_message_set_response(msg, std::string(content_type).c_str(), SOUP_MEMORY_COPY,
                                     body.data(), body.size());
}

void refuse(SoupServerMessage* msg, guint status, std::string_view text) {
    auto* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    // The body of a refused call is never read; don't leave it to be taken as the next request.
    soup_message_headers_replace(headers, "Connection", "close");
    respond(msg, status, "application/json", error_body(text));
}

class LoopbackDoor {
  public:
    LoopbackDoor(const AppContext& context, Dispatcher& dispatcher, std::string token)
        : context_(context), dispatcher_(dispatcher), token_(std::move(token)) {}

    std::expected<std::uint16_t, std::string> listen(std::uint16_t port) {
        server_.reset(soup_server_new("server-header", "Quillbay ", nullptr));
        soup_server_add_early_handler(server_.get(), nullptr, &LoopbackDoor::on_headers, this,
                                      nullptr);
        soup_server_add_handler(server_.get(), nullptr, &LoopbackDoor::on_request, this, nullptr);
        GError* raw = nullptr;
        if (!soup_server_listen_local(server_.get(), port, SOUP_SERVER_LISTEN_IPV4_ONLY, &raw)) {
            GErrorPtr error(raw);
            return std::unexpected(std::string(error->message));
        }
        GSList* uris = soup_server_get_uris(server_.get());
        if (uris)
            port_ = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        if (port_ == 0) return std::unexpected("the server has no address");
        hosts_ = {"127.0.0.1:" + std::to_string(port_), "localhost:" + std::to_string(port_)};
        origins_ = {"http://" + hosts_[0], "http://" + hosts_[1]};
        return port_;
    }

  private:
    bool allowed_host(SoupServerMessage* msg) const {
        const char* host =
            soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Host");
        return host && (hosts_[0] == host || hosts_[1] == host);
    }

    // Every refusal of the door happens here, once the headers are in and before the body is
    // read, so a refused call never reaches the dispatcher.
    static void on_headers(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                           gpointer self_ptr) {
        auto* self = static_cast<LoopbackDoor*>(self_ptr);
        // A page on another name that resolves here (DNS rebinding) carries its own Host.
        if (!self->allowed_host(msg)) return refuse(msg, SOUP_STATUS_FORBIDDEN, "Host not allowed");
        if (std::string_view(path) != "/call") return;

        auto* headers = soup_server_message_get_request_headers(msg);
        if (std::string_view(soup_server_message_get_method(msg)) != "POST") {
            soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow",
                                         "POST");
            return refuse(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Calls are POST requests");
        }
        const char* origin = soup_message_headers_get_one(headers, "Origin");
        if (origin && self->origins_[0] != origin && self->origins_[1] != origin)
            return refuse(msg, SOUP_STATUS_FORBIDDEN, "Origin not allowed");
        const char* token = soup_message_headers_get_one(headers, kTokenHeader);
        if (!token || !same_secret(token, self->token_))
            return refuse(msg, SOUP_STATUS_UNAUTHORIZED, "Missing or wrong token");
        // Only bodies of a declared length, so the cap holds before a byte of it is read.
        if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH)
            return refuse(msg, SOUP_STATUS_LENGTH_REQUIRED, "Content-Length required");
        if (soup_message_headers_get_content_length(headers) > kMaxCallBody)
            return refuse(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Request body too large");
        g_signal_connect(msg, "disconnected", G_CALLBACK(+[](SoupServerMessage* m, gpointer) {
                             g_object_set_data(G_OBJECT(m), kGoneKey, GINT_TO_POINTER(1));
                         }),
                         nullptr);
    }

    static void on_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                           gpointer self_ptr) {
        auto* self = static_cast<LoopbackDoor*>(self_ptr);
        // Refused in on_headers already.
        if (soup_server_message_get_status(msg) != 0) return;
        if (std::string_view(path) == "/call") return self->call(msg);
        self->serve_file(msg, path);
    }

    void serve_file(SoupServerMessage* msg, const char* path) {
        std::string_view method = soup_server_message_get_method(msg);
        if (method != "GET" && method != "HEAD") {
            soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow",
                                         "GET, HEAD");
            return respond(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "");
        }
        auto asset = load_asset(context_.assets, path);
        if (!asset)
            return respond(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR, "text/plain", asset.error());
        auto* headers = soup_server_message_get_response_headers(msg);
        // Bundles carry a content hash in their names; the entry page must always be fresh.
        soup_message_headers_replace(headers, "Cache-Control",
                                     asset->key.starts_with("/assets/")
                                         ? "public, max-age=31536000, immutable"
                                         : "no-cache");
        soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
        soup_message_headers_replace(headers, "X-Frame-Options", "DENY");
        soup_message_headers_replace(headers, "Referrer-Policy", "no-referrer");
        respond(msg, SOUP_STATUS_OK, asset->content_type, asset->body);
    }

    void call(SoupServerMessage* msg) {
        auto* body = soup_server_message_get_request_body(msg);
        if (body->length > kMaxCallBody)
            return refuse(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Request body too large");
        auto request = nlohmann::json::parse(body->data, body->data + body->length, nullptr, false);
        if (request.is_discarded() || !request.is_object())
            return refuse(msg, SOUP_STATUS_BAD_REQUEST, "A call is a JSON object {cmd, args}");
        auto cmd = request.find("cmd");
        if (cmd == request.end() || !cmd->is_string())
            return refuse(msg, SOUP_STATUS_BAD_REQUEST, "A call needs a text `cmd`");
        nlohmann::json args = nlohmann::json::object();
        if (auto a = request.find("args"); a != request.end() && !a->is_null()) {
            if (!a->is_object())
                return refuse(msg, SOUP_STATUS_BAD_REQUEST, "A call's `args` is a JSON object");
            args = std::move(*a);
        }
        std::string name = cmd->get<std::string>();
        auto* headers = soup_server_message_get_response_headers(msg);
        soup_message_headers_replace(headers, "Cache-Control", "no-store");
        if (!dispatcher_.has(name))
            return respond(msg, 422, "application/json", error_body(unknown_command_text(name)));

        // The answer may come from any thread; hold the message open until the main loop has it.
        soup_server_message_pause(msg);
        auto reply = [held = share_object(msg)](CommandOutcome outcome) {
            run_on_main([held, outcome = std::move(outcome)] {
                SoupServerMessage* m = held.get();
                if (g_object_get_data(G_OBJECT(m), kGoneKey)) return;  // the client left
                if (outcome)
                    respond(m, SOUP_STATUS_OK, "application/json", *outcome);
                else
                    respond(m, 422, "application/json", error_body(outcome.error()));
                soup_server_message_unpause(m);
            });
        };
        dispatcher_.dispatch(name, std::move(args), std::move(reply));
    }

    const AppContext& context_;
    Dispatcher& dispatcher_;
    std::string token_;
    GObjectPtr<SoupServer> server_;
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
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

int run_loopback_door(const AppContext& context, Dispatcher& dispatcher,
                      const ServeOptions& options) {
    auto token = fresh_token();
    if (!token) {
        std::cerr << "quillbay: cannot read the system's random source for the access token\n";
        return 1;
    }
    LoopbackDoor door(context, dispatcher, *token);
    auto port = door.listen(options.port.value_or(0));
    if (!port) {
        std::cerr << "quillbay: cannot listen on 127.0.0.1"
                  << (options.port ? ":" + std::to_string(*options.port) : std::string()) << ": "
                  << port.error() << "\n";
        return 1;
    }
    std::string url = with_start_path(
        "http://127.0.0.1:" + std::to_string(*port) + "/#token=" + *token, options.start_path);
    std::cout << "Quillbay is serving on " << url << std::endl;

    if (options.open_browser) {
        GError* raw = nullptr;
        if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) {
            GErrorPtr error(raw);
            std::cerr << "quillbay: could not open a browser (" << error->message
                      << "); open the address above yourself\n";
        }
    }

    std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(g_main_loop_new(nullptr, FALSE),
                                                                  &g_main_loop_unref);
    auto quit = +[](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGINT, quit, loop.get());
    g_unix_signal_add(SIGTERM, quit, loop.get());
    g_main_loop_run(loop.get());
    return 0;
}

}  // namespace quillbay
