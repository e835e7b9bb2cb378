#include "app/loopback_door.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/door_rules.hpp"
#include "app/http_answer.hpp"
#include "app/http_request_head.hpp"
#include "app/loopback_host.hpp"
#include "app/start_path.hpp"
#include "core/bridge/call_envelope.hpp"
#include "core/bridge/dispatcher.hpp"

namespace quillbay {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A request's head (its request line and fields) is at most this long.
constexpr std::size_t kMaxHead = 16 * 1024;
// A connection ready for a request must have all of it (head and body) within this, whether it
// sends nothing, a byte at a time or an endless head; our page sends each call at once.
constexpr auto kRequestTime = 5s;
// An answer the client stops taking for this long is given up, with its connection.
constexpr auto kWriteStall = 5s;
// A kept-alive connection answers at most this many requests, then closes.
constexpr int kRequestsPerConnection = 100;
// After a refusal the client may still be sending what the door will never read. Closing with
// that unread would reset the connection and could destroy the answer before the client reads
// it, so the rest is taken and dropped for a moment, within a budget, before the close.
constexpr auto kLingerTime = 1s;
constexpr std::size_t kLingerBytes = 256 * 1024;
// Bytes asked of the socket per read of a head; the buffer grows only as bytes arrive.
constexpr std::size_t kHeadChunk = 2048;
// The most connections held at once (fewer when descriptors are short). When they are all held,
// one that has waited this long for its request makes room for a newcomer: a flood of clients
// that say nothing cannot keep our page out.
constexpr std::size_t kMostConnections = 4096;
constexpr auto kEvictableAfter = 2s;
// When no connection can be taken (all held and none evictable, or out of descriptors), accepting
// rests this long rather than spinning on a queue that stays ready.
constexpr auto kAcceptRest = 100ms;
// Answers to calls. Never compressed: not worth it on a loopback socket.
constexpr std::string_view kAnswerType = "application/json; charset=utf-8";
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

class Connection;

// The door: a listening socket and every connection, all driven by one I/O thread of its own,
// so neither the main loop nor the commands ever wait on a client and no client waits on them.
class Door {
  public:
    Door(const AppContext& context, Dispatcher& dispatcher, std::string token)
        : context_(context), dispatcher_(dispatcher), token_(std::move(token)) {}

    std::expected<std::uint16_t, std::string> listen(std::uint16_t port);
    void start();

    asio::io_context& io() { return io_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    const DoorIdentity& identity() const { return identity_; }
    // A page file for a request path, decompressed once and shared by every answer that sends it.
    std::expected<std::shared_ptr<const Asset>, std::string> asset(std::string_view path);

    // Connections waiting on their clients, oldest first: the ones that may be closed to make
    // room. `evictable_at` is when the connection may go.
    void list_waiting(Connection& c, Clock::time_point evictable_at);
    void unlist_waiting(Connection& c);
    void connection_closed() { --open_; }

  private:
    void accept();
    void rest_then_accept();
    bool evict_one();

    const AppContext& context_;
    Dispatcher& dispatcher_;
    std::string token_;
    DoorIdentity identity_;
    asio::io_context io_{1};
    asio::executor_work_guard<asio::io_context::executor_type> keep_running_{io_.get_executor()};
    tcp::acceptor acceptor_{io_};
    asio::steady_timer rest_{io_};
    std::list<Connection*> waiting_;
    std::size_t open_ = 0;
    std::size_t most_open_ = kMostConnections;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> assets_;
};

// One client connection, from accept to close. Every handler holds the connection alive and
// checks the stage it was started in, so a deadline or an eviction that came first wins.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(Door& door, tcp::socket socket)
        : door_(door), socket_(std::move(socket)), timer_(door.io()) {}
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start() {
        error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        wait_for_request();
    }

    // Ends the connection at once, answered or not.
    void close() {
        if (stage_ == Stage::closed) return;
        stage_ = Stage::closed;
        door_.unlist_waiting(*this);
        door_.connection_closed();
        error_code ignored;
        socket_.close(ignored);
        timer_.cancel();
    }

  private:
    friend class Door;
    enum class Stage { head, body, command, answer, linger, closed };

    // ---- deadlines: one timer, re-armed only when a deadline comes sooner than it is set for.
    void set_deadline(Clock::time_point at) {
        deadline_ = at;
        if (at != Clock::time_point::max() && (!watching_ || at < watched_until_)) watch();
    }

    void watch() {
        watching_ = true;
        watched_until_ = deadline_;
        timer_.expires_at(deadline_);
        timer_.async_wait([self = shared_from_this(), round = ++round_](error_code ec) {
            if (round != self->round_) return;  // set again since
            self->watching_ = false;
            if (ec || self->stage_ == Stage::closed || self->deadline_ == Clock::time_point::max())
                return;
            if (Clock::now() < self->deadline_) return self->watch();  // moved later meanwhile
            self->on_deadline();
        });
    }

    void on_deadline() {
        switch (stage_) {
            case Stage::head:
                // Silence is closed without a word; a request begun and not finished is told.
                if (received_ == 0) return close();
                return refuse({408, "The request was not complete in time", {}});
            case Stage::body:
                return refuse({408, "The request was not complete in time", {}});
            case Stage::answer:  // the client stopped taking its answer
            case Stage::linger:
                return close();
            case Stage::command:
            case Stage::closed:
                return;
        }
    }

    // ---- reading a request
    void wait_for_request() {
        stage_ = Stage::head;
        received_ = in_.size();  // what a client sent ahead, after its last request
        head_checked_ = 0;
        if (in_.empty()) std::string().swap(in_);  // an idle connection holds no buffer
        door_.list_waiting(*this, Clock::now() + kEvictableAfter);
        set_deadline(Clock::now() + kRequestTime);
        read_head();
    }

    void read_head() {
        if (auto end = in_.find("\r\n\r\n"); end != std::string::npos) return on_head(end + 4);
        // A head with bare line ends would never end: refused at once, as any malformed head is.
        // Only what came since the last look, and the byte before it (a CR waiting for its LF).
        const std::size_t from = head_checked_ > 0 ? head_checked_ - 1 : 0;
        if (has_bare_line_end(in_, from))
            return refuse({400, "Malformed request head", {}});
        head_checked_ = in_.size();
        // Refused before another byte is read.
        if (in_.size() >= kMaxHead) return refuse({431, "Request headers too large", {}});
        const std::size_t have = in_.size();
        const std::size_t room = std::min(kHeadChunk, kMaxHead - have);
        in_.resize(have + room);
        socket_.async_read_some(asio::buffer(in_.data() + have, room),
                                [self = shared_from_this(), have](error_code ec, std::size_t n) {
                                    if (self->stage_ != Stage::head) return;
                                    self->in_.resize(have + n);
                                    self->received_ += n;
                                    if (ec) return self->close();  // gone, or the connection failed
                                    self->read_head();
                                });
    }

    void on_head(std::size_t length) {
        auto head = parse_request_head(std::string_view(in_).substr(0, length));
        in_.erase(0, length);
        if (!head) return refuse({400, head.error(), {}});
        keep_alive_ = head->wants_keep_alive() && ++served_ < kRequestsPerConnection;
        std::visit(
            [&](auto&& decision) {
                using D = std::decay_t<decltype(decision)>;
                if constexpr (std::is_same_v<D, Refusal>)
                    refuse(std::move(decision));
                else if constexpr (std::is_same_v<D, ServeFile>)
                    serve_file(*head, decision);
                else
                    read_body(decision);
            },
            judge_request(*head, door_.identity()));
    }

    void read_body(const ReadCall& call) {
        stage_ = Stage::body;
        // Past the rules: this client holds the token, so it is no longer one to evict.
        door_.unlist_waiting(*this);
        const std::size_t ahead = std::min(call.body_length, in_.size());
        body_.assign(call.body_length, '\0');
        std::copy_n(in_.data(), ahead, body_.data());
        in_.erase(0, ahead);
        if (ahead == call.body_length) return on_body();
        auto rest = asio::buffer(body_.data() + ahead, call.body_length - ahead);
        auto on_read = [self = shared_from_this()](error_code ec, std::size_t) {
            if (self->stage_ != Stage::body) return;
            if (ec) return self->close();
            self->on_body();
        };
        if (!call.send_continue) return asio::async_read(socket_, rest, on_read);
        asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this(), rest, on_read](error_code ec, std::size_t) {
                              if (self->stage_ != Stage::body) return;
                              if (ec) return self->close();
                              asio::async_read(self->socket_, rest, on_read);
                          });
    }

    // ---- running a call: on the main loop's thread, as the window's calls run; the answer comes
    // back to this thread from whichever thread the command ends on.
    void on_body() {
        stage_ = Stage::command;
        set_deadline(Clock::time_point::max());
        auto call = read_call_envelope(nlohmann::json::parse(body_, nullptr, false));
        std::string().swap(body_);
        if (!call) return refuse({400, call.error(), {}});
        if (!door_.dispatcher().has(call->name))
            return answer_call(422, error_body(unknown_command_text(call->name)));
        post_to_main_loop([&dispatcher = door_.dispatcher(), &io = door_.io(),
                           self = shared_from_this(), call = std::move(*call)]() mutable {
            dispatcher.dispatch(call.name, std::move(call.args),
                                [&io, self = std::move(self)](CommandOutcome outcome) mutable {
                                    asio::post(io, [self = std::move(self),
                                                    outcome = std::move(outcome)]() mutable {
                                        self->on_outcome(std::move(outcome));
                                    });
                                });
        });
    }

    void on_outcome(CommandOutcome outcome) {
        if (stage_ != Stage::command) return;
        if (outcome)
            answer_call(200, std::move(*outcome));
        else
            answer_call(422, error_body(outcome.error()));
    }

    // ---- answers
    void answer_call(int status, std::string body) {
        body_out_ = std::move(body);
        send({status,
              {{"Content-Type", std::string(kAnswerType)}, {"Cache-Control", "no-store"}},
              body_out_.size(),
              keep_alive_},
             body_out_);
    }

    void serve_file(const RequestHead& head, const ServeFile& file) {
        door_.unlist_waiting(*this);
        if (file.close_after) keep_alive_ = false;
        auto asset = door_.asset(head.path());
        if (!asset) return refuse({500, asset.error(), {}});
        // Bundles carry a content hash in their names; the entry page must always be fresh.
        AnswerHead answer{200,
                          {{"Content-Type", std::string((*asset)->content_type)},
                           {"Cache-Control", (*asset)->key.starts_with("/assets/")
                                                 ? "public, max-age=31536000, immutable"
                                                 : "no-cache"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"X-Frame-Options", "DENY"},
                           {"Referrer-Policy", "no-referrer"}},
                          (*asset)->body.size(),
                          keep_alive_};
        // Shared with every other answer that sends this file, however slowly its client reads.
        file_out_ = *asset;
        send(std::move(answer), file.head_only ? std::string_view() : file_out_->body);
    }

    // Answered with {"error": text} and the connection ends, whatever else the client sent.
    void refuse(Refusal refusal) {
        keep_alive_ = false;
        // A read still waiting (a deadline came first) is called off; its buffer stays ours
        // until it has ended.
        error_code ignored;
        socket_.cancel(ignored);
        body_out_ = error_body(refusal.text);
        AnswerHead answer{
            refusal.status,
            {{"Content-Type", std::string(kAnswerType)}, {"Cache-Control", "no-store"}},
            body_out_.size(),
            false};
        if (!refusal.allow.empty()) answer.fields.emplace_back("Allow", refusal.allow);
        send(std::move(answer), body_out_);
    }

    // Sends the head and `body`, which lives in this connection until the answer is sent.
    void send(AnswerHead answer, std::string_view body) {
        stage_ = Stage::answer;
        door_.unlist_waiting(*this);
        head_out_ = format_answer_head(answer);
        std::array<asio::const_buffer, 2> parts{asio::buffer(head_out_),
                                                asio::buffer(body.data(), body.size())};
        set_deadline(Clock::now() + kWriteStall);
        asio::async_write(
            socket_, parts,
            // Each bit the client takes moves the deadline on; only a stalled client loses it.
            [self = shared_from_this(), taken = std::size_t(0)](error_code ec,
                                                                std::size_t total) mutable {
                if (ec) return std::size_t(0);
                if (total != taken) {
                    taken = total;
                    self->set_deadline(Clock::now() + kWriteStall);
                }
                return std::size_t(64 * 1024);
            },
            [self = shared_from_this()](error_code ec, std::size_t) { self->on_sent(ec); });
    }

    void on_sent(error_code ec) {
        if (stage_ != Stage::answer) return;
        std::string().swap(head_out_);
        std::string().swap(body_out_);
        file_out_.reset();
        if (ec) return close();
        if (keep_alive_) return wait_for_request();
        linger();
    }

    void linger() {
        stage_ = Stage::linger;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        door_.list_waiting(*this, Clock::now());
        set_deadline(Clock::now() + kLingerTime);
        drain_.resize(4096);
        drain();
    }

    void drain() {
        socket_.async_read_some(asio::buffer(drain_),
                                [self = shared_from_this()](error_code ec, std::size_t n) {
                                    if (self->stage_ != Stage::linger) return;
                                    self->drained_ += n;
                                    if (ec || self->drained_ >= kLingerBytes) return self->close();
                                    self->drain();
                                });
    }

    Door& door_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    Stage stage_ = Stage::head;

    Clock::time_point deadline_ = Clock::time_point::max();
    Clock::time_point watched_until_;
    bool watching_ = false;
    unsigned round_ = 0;

    std::string in_;            // bytes read and not yet taken as a request
    std::size_t received_ = 0;  // of the request being waited for
    std::size_t head_checked_ = 0;  // bytes of the head already looked at for bare line ends
    std::string body_;          // a call's body
    std::string head_out_;      // an answer's head and body
    std::string body_out_;
    std::shared_ptr<const Asset> file_out_;
    std::string drain_;
    std::size_t drained_ = 0;

    bool keep_alive_ = false;
    int served_ = 0;
    bool listed_ = false;
    std::list<Connection*>::iterator place_;
    Clock::time_point evictable_at_;
};

std::expected<std::uint16_t, std::string> Door::listen(std::uint16_t port) {
    const tcp::endpoint at(asio::ip::address_v4::loopback(), port);
    error_code ec;
    acceptor_.open(at.protocol(), ec);
    if (!ec) {
        set_listen_socket_options(acceptor_);
        acceptor_.bind(at, ec);
    }
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) port = acceptor_.local_endpoint(ec).port();
    if (ec) return std::unexpected(socket_error_text(ec));
    identity_ = door_identity(port, token_);
    // Half the descriptors at most, so commands still have some for their folders.
    most_open_ = std::clamp<std::size_t>(connection_budget() / 2, 8, kMostConnections);
    return port;
}

void Door::start() {
    accept();
    std::thread([this] {
        // A handler that fails must not end the door, nor the program with it.
        for (;;) {
            try {
                io_.run();
                return;
            } catch (const std::exception& e) {
                std::cerr << "quillbay: the loopback door failed: " << e.what() << "\n";
            }
        }
    }).detach();
}

void Door::accept() {
    if (open_ >= most_open_ && !evict_one()) return rest_then_accept();
    acceptor_.async_accept([this](error_code ec, tcp::socket socket) {
        if (!ec) {
            ++open_;
            std::make_shared<Connection>(*this, std::move(socket))->start();
            return accept();
        }
        if (ec == asio::error::operation_aborted) return;
        // Out of descriptors or memory for now: make room, or let closing connections free some.
        if (evict_one()) return accept();
        rest_then_accept();
    });
}

void Door::rest_then_accept() {
    rest_.expires_after(kAcceptRest);
    rest_.async_wait([this](error_code ec) {
        if (!ec) accept();
    });
}

bool Door::evict_one() {
    if (waiting_.empty() || waiting_.front()->evictable_at_ > Clock::now()) return false;
    waiting_.front()->close();
    return true;
}

void Door::list_waiting(Connection& c, Clock::time_point evictable_at) {
    unlist_waiting(c);
    c.evictable_at_ = evictable_at;
    // Kept in the order they may go: a newcomer goes last, one that may go at once goes first.
    c.place_ = evictable_at <= Clock::now() ? waiting_.insert(waiting_.begin(), &c)
                                            : waiting_.insert(waiting_.end(), &c);
    c.listed_ = true;
}

void Door::unlist_waiting(Connection& c) {
    if (!c.listed_) return;
    waiting_.erase(c.place_);
    c.listed_ = false;
}

std::expected<std::shared_ptr<const Asset>, std::string> Door::asset(std::string_view path) {
    const EmbeddedFile* file = find_asset(context_.assets, path);
    if (!file) return std::unexpected("the page's files have no /index.html");
    if (auto known = assets_.find(file->key); known != assets_.end()) return known->second;
    auto loaded = load_asset(context_.assets, file->key);
    if (!loaded) return std::unexpected(loaded.error());
    auto shared = std::make_shared<const Asset>(std::move(*loaded));
    assets_.emplace(std::string(file->key), shared);
    return shared;
}

}  // namespace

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
    // Commands may still be running when the loop ends and the process exits, and their answers
    // come back through the door, so it is never torn down under them.
    auto* door = new Door(context, dispatcher, *token);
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
