/*
 * Shows the page in a GTK window through WebKit and carries its calls to the program and the
 * answers back. run_window_door lets open() connect the callbacks and start the load, then stays
 * in the GTK main loop until the window's destroy signal ends it; open_display must have succeeded
 * before, since it initialises GTK. The page's files come through on_scheme and its calls through
 * on_message, which hands them to a plugin or to the dispatcher; the answers meet in settle, which
 * runs a script in the page. Destroying the window sets view_ to null, and answers that arrive
 * after that are dropped.
 */
#include "app/linux/window_door.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/linux/glib_util.hpp"
#include "app/linux/native_plugins.hpp"
#include "app/linux/window_self_test.hpp"
#include "app/start_path.hpp"
#include "core/bridge/call_envelope.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/json_writer.hpp"
#include "core/platform/environment.hpp"

namespace quillbay {
namespace {

constexpr const char* kScheme = "quillbay";
constexpr std::string_view kOrigin = "quillbay://app";
// Must stay the same word as the detail in the `script-message-received::quillbay` signal in
// open(), or messages do not reach on_message.
constexpr const char* kHandler = "quillbay";

bool is_own_page(std::string_view uri) {
    return uri.starts_with(kOrigin) && (uri.size() == kOrigin.size() || uri[kOrigin.size()] == '/');
}

// settle() splices the result into a script, so error text has to arrive there quoted and escaped;
// a raw quote or line break would break the script.
std::string json_text(std::string_view text) {
    JsonWriter w;
    w.value(text);
    return w.take();
}

class WindowDoor {
  public:
    WindowDoor(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
               std::string start_path)
        : context_(context),
          dispatcher_(dispatcher),
          plugins_(std::move(plugins)),
          start_path_(std::move(start_path)) {}

    // Order matters: the scheme and the message handler are in place before the view exists, and
    // the signals are connected before the load starts, so the first request and the first message
    // already find their receivers. On an error return the main loop has not started yet.
    std::expected<void, std::string> open() {
        // The program keeps nothing between runs: no web cache, cookies or storage on disk.
        web_context_.reset(webkit_web_context_new_ephemeral());
        webkit_web_context_register_uri_scheme(web_context_.get(), kScheme, &WindowDoor::on_scheme,
                                               this, nullptr);
        auto* security = webkit_web_context_get_security_manager(web_context_.get());
        // Our own origin, as trusted as https: module scripts and fetches work there.
        webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

        content_.reset(webkit_user_content_manager_new());
        g_signal_connect(content_.get(), "script-message-received::quillbay",
                         G_CALLBACK(&WindowDoor::on_message), this);
        if (!webkit_user_content_manager_register_script_message_handler(content_.get(), kHandler))
            return std::unexpected("cannot register the page's message handler");

        g_set_application_name(std::string(context_.config.product).c_str());
        const auto& cfg = context_.config.window;
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_set_name(window_, std::string(cfg.label).c_str());
        gtk_window_set_role(GTK_WINDOW(window_), std::string(cfg.label).c_str());
        gtk_window_set_title(GTK_WINDOW(window_), std::string(cfg.title).c_str());
        gtk_window_set_default_size(GTK_WINDOW(window_), cfg.width, cfg.height);
        GdkGeometry min{};
        min.min_width = cfg.min_width;
        min.min_height = cfg.min_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &min, GDK_HINT_MIN_SIZE);
        gtk_window_set_resizable(GTK_WINDOW(window_), cfg.resizable);
        g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                             // Replies still on their way have nowhere to go now.
                             static_cast<WindowDoor*>(p)->view_ = nullptr;
                             gtk_main_quit();
                         }),
                         this);

        // Built with g_object_new because both the web context and the content manager can only be
        // given at construction; without them the view would have neither the scheme handler nor
        // the message handler.
        view_ =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                         "user-content-manager", content_.get(), nullptr));
        if (!view_) return std::unexpected("cannot create the web view");
        auto* settings = webkit_web_view_get_settings(view_);
        // Presence alone counts, so QUILLBAY_DEVTOOLS=0 turns the tools on as well.
        webkit_settings_set_enable_developer_extras(
            settings, platform::environment_variable("QUILLBAY_DEVTOOLS").has_value());
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(&WindowDoor::on_decide_policy), this);
        g_signal_connect(view_, "web-process-terminated",
                         G_CALLBACK(&WindowDoor::on_web_process_terminated), this);

        // A bar above the page says when the page had to be loaded again; hidden until then.
        auto* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        notice_ = gtk_info_bar_new();
        gtk_info_bar_set_message_type(GTK_INFO_BAR(notice_), GTK_MESSAGE_WARNING);
        gtk_info_bar_set_show_close_button(GTK_INFO_BAR(notice_), TRUE);
        notice_text_ = gtk_label_new("");
        gtk_label_set_line_wrap(GTK_LABEL(notice_text_), TRUE);
        gtk_label_set_xalign(GTK_LABEL(notice_text_), 0);
        gtk_container_add(
            GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(notice_))), notice_text_);
        g_signal_connect(notice_, "response",
                         G_CALLBACK(+[](GtkInfoBar* bar, int, gpointer) {
                             gtk_widget_hide(GTK_WIDGET(bar));
                         }),
                         nullptr);
        // Keeps gtk_widget_show_all at the end of open() from revealing the bar. That call then
        // skips the label inside too, so the label is shown by itself; otherwise the bar would
        // later appear without text.
        gtk_widget_set_no_show_all(notice_, TRUE);
        gtk_widget_show(notice_text_);
        gtk_box_pack_start(GTK_BOX(column), notice_, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(view_), TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(window_), column);

        if (self_test_requested()) {
            // Armed before the load starts so that it sees this load finish. Its handler for an
            // ended web process is also connected after the door's own, so the reload has already
            // been asked for when the test hears of the ending.
            self_test_ = std::make_unique<WindowSelfTest>(window_, view_, [this] {
                return gtk_widget_get_visible(notice_)
                           ? std::string(gtk_label_get_text(GTK_LABEL(notice_text_)))
                           : std::string();
            });
            self_test_->arm();
        }

        entry_ = with_start_path(std::string(kOrigin) + "/", start_path_);
        webkit_web_view_load_uri(view_, entry_.c_str());
        gtk_widget_show_all(window_);
        gtk_window_present(GTK_WINDOW(window_));
        return {};
    }

    int exit_status() const { return self_test_ ? self_test_->exit_status() : 0; }

  private:
    // ---- the page's own process ----

    // The process that runs the page ended (it crashed, ran out of memory, or someone ended it):
    // the window would otherwise stay frozen on its last picture. Say so and load the page again,
    // unless it keeps ending, which a reload would only repeat.
    static void on_web_process_terminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason,
                                          gpointer self_ptr) {
        auto* self = static_cast<WindowDoor*>(self_ptr);
        const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                              ? "it ran out of memory"
                              : reason == WEBKIT_WEB_PROCESS_CRASHED ? "its process ended"
                                                                     : "it was stopped";
        std::cerr << "quillbay: the page's web process ended (" << why << ")\n";
        const gint64 now = g_get_monotonic_time();
        constexpr gint64 kWindow = 60 * G_USEC_PER_SEC;
        constexpr int kMostReloads = 3;
        // The minute runs from the first ending counted, not from the latest. Endings at 0, 10 and
        // 20 seconds give counts 1, 2 and 3 and reload; a fourth at 30 seconds only shows the
        // text. Had the fourth come at 70 seconds instead, it would have started a new minute with
        // count 1 and reloaded.
        if (now - self->reloads_since_ > kWindow) {
            self->reloads_since_ = now;
            self->reloads_ = 0;
        }
        std::string text;
        if (++self->reloads_ > kMostReloads) {
            text = std::string("The page stopped again (") + why +
                   "). It has stopped several times in a minute, so it was not loaded again; "
                   "close and reopen Quillbay.";
        } else {
            text = std::string("The page stopped (") + why +
                   ") and was loaded again. Anything shown before, such as a scan, is gone; "
                   "nothing on disk changed.";
            webkit_web_view_load_uri(view, self->entry_.c_str());
        }
        gtk_label_set_text(GTK_LABEL(self->notice_text_), text.c_str());
        gtk_widget_show(self->notice_);
    }

    // ---- the page's files ----

    static void on_scheme(WebKitURISchemeRequest* request, gpointer self_ptr) {
        auto* self = static_cast<WindowDoor*>(self_ptr);
        std::string_view uri = webkit_uri_scheme_request_get_uri(request);
        if (!is_own_page(uri)) {
            // The address goes in as a `%s` argument, not as the format, so an escape such as
            // `%20` in it stays plain text.
            GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such page: %s",
                                        std::string(uri).c_str()));
            return webkit_uri_scheme_request_finish_error(request, error.get());
        }
        auto asset = load_asset(self->context_.assets, webkit_uri_scheme_request_get_path(request));
        if (!asset) {
            GErrorPtr error(
                g_error_new(G_IO_ERROR, G_IO_ERROR_FAILED, "%s", asset.error().c_str()));
            return webkit_uri_scheme_request_finish_error(request, error.get());
        }
        auto size = static_cast<gint64>(asset->body.size());
        // The text sits in a heap string because the stream may be read after this function has
        // returned. GBytes points into that string without copying, and its free function deletes
        // the string when the last reference goes; release() then gives up our ownership, since
        // keeping it would free the string twice.
        auto body = std::make_unique<std::string>(std::move(asset->body));
        GBytes* bytes = g_bytes_new_with_free_func(
            body->data(), body->size(),
            [](gpointer p) { std::unique_ptr<std::string>(static_cast<std::string*>(p)).reset(); },
            body.get());
        body.release();
        GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
        g_bytes_unref(bytes);
        GObjectPtr<WebKitURISchemeResponse> response(
            webkit_uri_scheme_response_new(stream.get(), size));
        webkit_uri_scheme_response_set_content_type(response.get(),
                                                    std::string(asset->content_type).c_str());
        webkit_uri_scheme_request_finish_with_response(request, response.get());
    }

    // Links away from the page open in the browser; the window only ever shows our page.
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self_ptr) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        auto* self = static_cast<WindowDoor*>(self_ptr);
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        std::string_view uri =
            webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // Our page may only load in this view. A request for a new window is refused below even
        // for our own address, and as that is not http or https, no browser opens for it either.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_page(uri)) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        webkit_policy_decision_ignore(decision);
        // The gesture check keeps a script from opening the browser on its own; other schemes,
        // such as `file:`, are dropped silently.
        if (webkit_navigation_action_is_user_gesture(action) &&
            (uri.starts_with("http://") || uri.starts_with("https://"))) {
            GError* raw = nullptr;
            if (!gtk_show_uri_on_window(GTK_WINDOW(self->window_), std::string(uri).c_str(),
                                        GDK_CURRENT_TIME, &raw))
                GErrorPtr(raw).reset();
        }
        return TRUE;
    }

    // ---- calls from the page ----

    static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self_ptr) {
        auto* self = static_cast<WindowDoor*>(self_ptr);
        // Only our own page may call; the window never shows another, but make sure.
        const char* shown = webkit_web_view_get_uri(self->view_);
        if (!shown || !is_own_page(shown)) return;

        // The value becomes JSON text and is parsed with exceptions off: a value with no JSON form
        // gives null and broken text a discarded value. Neither is an object, so both stop at the
        // check below.
        GCharPtr text(jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0));
        auto message = text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json();
        if (!message.is_object()) return;
        auto id = message.find("id");
        // Without a numeric id there is no way to answer; the page always sends one.
        if (id == message.end() || !id->is_number()) return;
        // Copied out first, because `id` points into `message`, which the next line moves away.
        // The text goes back unchanged, so id 2000000000 returns as `2000000000`.
        std::string id_text = id->dump();
        auto call = read_call_envelope(std::move(message));
        if (!call) return self->settle(id_text, std::unexpected(call.error()));
        auto& [name, args] = *call;

        // Plugins are looked up before the dispatcher, so a plugin would hide a command of the
        // same name. The callback holds id_text by value because the answer may come after this
        // function has returned.
        if (auto plugin = self->plugins_.find(name); plugin != self->plugins_.end()) {
            return plugin->second(GTK_WINDOW(self->window_), args,
                                  [self, id_text](CommandOutcome outcome) {
                                      self->settle(id_text, std::move(outcome));
                                  });
        }
        bool known = self->dispatcher_.dispatch(
            name, std::move(args),
            [self, id_text](CommandOutcome outcome) { self->settle(id_text, std::move(outcome)); });
        // The dispatcher did not take the name, so the page is answered here; otherwise its call
        // would stay open.
        if (!known) self->settle(id_text, std::unexpected(unknown_command_text(name)));
    }

    // From any thread: the answer goes into the page on the GTK thread. The door lives until the
    // process ends, so `this` outlives every reply.
    void settle(std::string id_text, CommandOutcome outcome) {
        // view_ is read inside the queued lambda, on the GTK thread that also clears it, so the
        // check needs no lock. A good outcome is spliced in as it stands: id 7 with `[]` becomes
        // `window.__quillbay.resolve(7,[])`.
        run_on_main([this, id_text = std::move(id_text), outcome = std::move(outcome)] {
            if (!view_) return;
            std::string script = outcome
                                     ? "window.__quillbay.resolve(" + id_text + "," + *outcome + ")"
                                     : "window.__quillbay.reject(" + id_text + "," +
                                           json_text(outcome.error()) + ")";
            webkit_web_view_evaluate_javascript(view_, script.c_str(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        });
    }

    const AppContext& context_;
    Dispatcher& dispatcher_;
    NativePlugins plugins_;
    GObjectPtr<WebKitWebContext> web_context_;
    GObjectPtr<WebKitUserContentManager> content_;
    GtkWidget* window_ = nullptr;    // owned by GTK's list of toplevels until destroyed
    WebKitWebView* view_ = nullptr;  // owned by the window
    GtkWidget* notice_ = nullptr;       // owned by the window
    GtkWidget* notice_text_ = nullptr;  // owned by the notice
    // Kept after the first load because on_web_process_terminated loads the same address again,
    // start path included.
    std::string entry_;
    // Monotonic time in microseconds at which the current minute of counted endings began; 0 until
    // the first ending.
    gint64 reloads_since_ = 0;
    int reloads_ = 0;
    std::string start_path_;
    std::unique_ptr<WindowSelfTest> self_test_;
};

}  // namespace

// An empty variable counts as unset. gtk_init_check reports failure by returning false, where
// gtk_init would end the process, so the caller can still go another way.
bool open_display(int& argc, char**& argv) {
    const auto x11 = platform::environment_variable("DISPLAY");
    const auto wayland = platform::environment_variable("WAYLAND_DISPLAY");
    if ((!x11 || x11->empty()) && (!wayland || wayland->empty())) return false;
    return gtk_init_check(&argc, &argv);
}

int run_window_door(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
                    std::string_view start_path) {
    // The callbacks hold plain pointers to the door and run from gtk_main, so it has to stay on
    // this frame until the loop has returned.
    WindowDoor door(context, dispatcher, std::move(plugins), std::string(start_path));
    if (auto opened = door.open(); !opened) {
        std::cerr << "quillbay: running the application failed: cannot open the main window: "
                  << opened.error() << "\n";
        return 1;
    }
    gtk_main();
    return door.exit_status();
}

}  // namespace quillbay
