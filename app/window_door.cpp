/*
 * Shows the page in a GTK window with a WebKit view and carries the page's calls to the program.
 * on_scheme serves the page's files over a private scheme; a script message reaches on_message,
 * goes to a native plugin or else to the dispatcher, and its outcome comes back through settle as
 * a script run in the page. GTK must be initialised, as open_display does, before run_window_door
 * builds the window and runs the main loop. In a self test a script drives this same path, and its
 * result becomes the exit status.
 */
#include "app/window_door.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/glib_util.hpp"
#include "app/native_plugins.hpp"
#include "app/start_path.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/json_writer.hpp"

namespace quillbay {
namespace {

constexpr const char* kScheme = "quillbay";
constexpr std::string_view kOrigin = "quillbay://app";
// The same word is spelled out in the signal name in open() and in the messageHandlers lookup of
// kSelfTest; all three must change together.
constexpr const char* kHandler = "quillbay";

bool is_own_page(std::string_view uri) {
    return uri.starts_with(kOrigin) && (uri.size() == kOrigin.size() || uri[kOrigin.size()] == '/');
}

// Quotes and escapes the text, so it can stand as a string literal inside the script that settle
// builds.
std::string json_text(std::string_view text) {
    JsonWriter w;
    w.value(text);
    return w.take();
}

// Under QUILLBAY_SELFTEST=1 the window proves itself once the page has loaded: from inside the
// page it sends one command that resolves and one that rejects through the message handler, then
// opens a message box and a folder picker whose buttons the self test presses, and reads what the
// page's own bridge received; the result is printed and the program exits.
constexpr const char* kSelfTest = R"js(
// The view may report the load finished while the document is still running its scripts.
if (document.readyState !== 'complete') {
  await new Promise((loaded) => window.addEventListener('load', loaded, { once: true }));
}
const q = window.__quillbay;
const handler = window.webkit?.messageHandlers?.quillbay;
if (!q || !handler) return { bridge: false, page: !!q, handler: !!handler, title: document.title };
let next = 2000000000;
const call = (cmd, args) => new Promise((settled) => {
  const id = next++;
  const { resolve, reject } = q;
  const done = (outcome) => { q.resolve = resolve; q.reject = reject; settled(outcome); };
  q.resolve = (i, v) => (i === id ? done({ resolved: v }) : resolve.call(q, i, v));
  q.reject = (i, t) => (i === id ? done({ rejected: t }) : reject.call(q, i, t));
  handler.postMessage({ id, cmd, args });
});
const root = document.getElementById('root');
if (root && root.childElementCount === 0) {
  await new Promise((drawn) => {
    const seen = new MutationObserver(() => { if (root.childElementCount > 0) { seen.disconnect(); drawn(); } });
    seen.observe(root, { childList: true });
  });
}
const styled = [...document.styleSheets].some((s) => { try { return s.cssRules.length > 0; } catch { return false; } });
return {
  bridge: true,
  href: location.href,
  title: document.title,
  styled,
  drawn: root ? root.childElementCount : 0,
  platform: await call('platform', {}),
  unknown: await call('no_such_command', {}),
  message: await call('plugin:dialog|message', {
    message: 'Self test', title: 'Quillbay', kind: 'warning',
    buttons: { OkCancelCustom: ['Move to Trash', 'Keep'] },
  }),
  folder: await call('plugin:dialog|open', { options: { directory: true, multiple: false } }),
  drag: await call('plugin:window|start_dragging', {}),
};
)js";

// Its address is handed to GTK and WebKit as raw callback data, so the object must stay in place
// while the main loop runs.
class WindowDoor {
  public:
    WindowDoor(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
               std::string start_path)
        : context_(context),
          dispatcher_(dispatcher),
          plugins_(std::move(plugins)),
          start_path_(std::move(start_path)) {}

    std::expected<void, std::string> open() {
        // The program keeps nothing between runs: no web cache, cookies or storage on disk.
        web_context_.reset(webkit_web_context_new_ephemeral());
        // Registered before the view loads its first address, which already uses this scheme. The
        // context does not own `this`, hence no destroy function.
        webkit_web_context_register_uri_scheme(web_context_.get(), kScheme, &WindowDoor::on_scheme,
                                               this, nullptr);
        auto* security = webkit_web_context_get_security_manager(web_context_.get());
        // Our own origin, as trusted as https: module scripts and fetches work there.
        webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

        content_.reset(webkit_user_content_manager_new());
        // Connected before the handler is registered, so no message can arrive while nobody
        // listens.
        g_signal_connect(content_.get(), "script-message-received::quillbay",
                         G_CALLBACK(&WindowDoor::on_message), this);
        if (!webkit_user_content_manager_register_script_message_handler(content_.get(), kHandler))
            return std::unexpected("cannot register the page's message handler");

        g_set_application_name(std::string(context_.config.product).c_str());
        const auto& cfg = context_.config.window;
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // GTK copies these texts, so the temporary strings may end with each statement.
        gtk_widget_set_name(window_, std::string(cfg.label).c_str());
        gtk_window_set_role(GTK_WINDOW(window_), std::string(cfg.label).c_str());
        gtk_window_set_title(GTK_WINDOW(window_), std::string(cfg.title).c_str());
        gtk_window_set_default_size(GTK_WINDOW(window_), cfg.width, cfg.height);
        GdkGeometry min{};
        min.min_width = cfg.min_width;
        min.min_height = cfg.min_height;
        // The flag makes GTK read the two minimum fields alone; the zeros elsewhere in the struct
        // have no effect.
        gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &min, GDK_HINT_MIN_SIZE);
        gtk_window_set_resizable(GTK_WINDOW(window_), cfg.resizable);
        g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                             // Replies still on their way have nowhere to go now.
                             static_cast<WindowDoor*>(p)->view_ = nullptr;
                             // Ends gtk_main in run_window_door, whether the user closed the
                             // window or finish_self_test destroyed it.
                             gtk_main_quit();
                         }),
                         this);

        // Both properties can be set at construction only, so the view is built with g_object_new.
        // A view on the default context would not know our scheme.
        view_ =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                         "user-content-manager", content_.get(), nullptr));
        if (!view_) return std::unexpected("cannot create the web view");
        auto* settings = webkit_web_view_get_settings(view_);
        // The variable's presence is what counts: even an empty QUILLBAY_DEVTOOLS turns the tools
        // on.
        webkit_settings_set_enable_developer_extras(settings,
                                                    std::getenv("QUILLBAY_DEVTOOLS") != nullptr);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(&WindowDoor::on_decide_policy), this);
        g_signal_connect(
            view_, "web-process-terminated",
            G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
                std::cerr << "quillbay: the page's web process ended ("
                          << (reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "stopped")
                          << ")\n";
            }),
            nullptr);
        // The window takes over the view's floating reference here, and destroying the window then
        // releases the view.
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

        // Armed before the load starts, so its handlers see the load's events from the beginning.
        if (self_test_requested()) arm_self_test();

        std::string entry = with_start_path(std::string(kOrigin) + "/", start_path_);
        webkit_web_view_load_uri(view_, entry.c_str());
        gtk_widget_show_all(window_);
        gtk_window_present(GTK_WINDOW(window_));
        return {};
    }

    int exit_status() const { return exit_status_; }

  private:
    // ---- the page's files ----

    static void on_scheme(WebKitURISchemeRequest* request, gpointer self_ptr) {
        auto* self = static_cast<WindowDoor*>(self_ptr);
        std::string_view uri = webkit_uri_scheme_request_get_uri(request);
        if (!is_own_page(uri)) {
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
        // Taken now, because the next line moves the body away.
        auto size = static_cast<gint64>(asset->body.size());
        // WebKit reads the stream after this function has returned, so the body moves to the heap
        // and GBytes points at it without a copy.
        auto body = std::make_unique<std::string>(std::move(asset->body));
        GBytes* bytes = g_bytes_new_with_free_func(
            body->data(), body->size(),
            [](gpointer p) { std::unique_ptr<std::string>(static_cast<std::string*>(p)).reset(); },
            body.get());
        // The free function owns the string from here on. Releasing after the GBytes exists means
        // the string has an owner at every moment.
        body.release();
        GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
        // The stream holds its own reference, so the body is freed when the stream is done with
        // it.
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
        // FALSE leaves other decisions, such as those about responses, to WebKit's default
        // handling.
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        auto* self = static_cast<WindowDoor*>(self_ptr);
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        std::string_view uri =
            webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A request for a new window is not accepted even for our own page. It falls through to
        // the ignore below, and since its scheme is not http or https, nothing opens.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_page(uri)) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        webkit_policy_decision_ignore(decision);
        // The user gesture is required so that a script cannot open the browser by itself. Schemes
        // other than http and https are dropped without a word.
        if (webkit_navigation_action_is_user_gesture(action) &&
            (uri.starts_with("http://") || uri.starts_with("https://"))) {
            GError* raw = nullptr;
            // If no browser can be opened the error is just freed; the page is not told.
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

        // A value with no JSON form, such as undefined, gives no text and becomes a JSON null.
        // Parsing runs without exceptions, and a failed parse gives a discarded value. Neither is
        // an object, so both are dropped by the next check.
        GCharPtr text(jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0));
        auto message = text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json();
        if (!message.is_object()) return;
        auto id = message.find("id");
        auto cmd = message.find("cmd");
        // Without a numeric id there is no way to answer; the page always sends one.
        if (id == message.end() || !id->is_number()) return;
        // Kept as JSON text because settle pastes it into a script. The number check above ensures
        // that it is a plain literal there: the id 7 becomes "7", and a string could not slip in
        // as code.
        std::string id_text = id->dump();
        if (cmd == message.end() || !cmd->is_string())
            return self->settle(id_text, std::unexpected("A call needs a text `cmd`"));
        nlohmann::json args = nlohmann::json::object();
        // Absent and null `args` both mean an empty object; an array or a bare value is rejected,
        // so plugins and commands can count on an object.
        if (auto a = message.find("args"); a != message.end() && !a->is_null()) {
            if (!a->is_object())
                return self->settle(id_text, std::unexpected("A call's `args` is a JSON object"));
            args = std::move(*a);
        }
        std::string name = cmd->get<std::string>();

        // Plugins are looked up first, so a plugin hides a command of the same name. The callback
        // copies id_text, because a dialog's answer can come long after this function has
        // returned.
        if (auto plugin = self->plugins_.find(name); plugin != self->plugins_.end()) {
            return plugin->second(GTK_WINDOW(self->window_), args,
                                  [self, id_text](CommandOutcome outcome) {
                                      self->settle(id_text, std::move(outcome));
                                  });
        }
        bool known = self->dispatcher_.dispatch(
            name, std::move(args),
            [self, id_text](CommandOutcome outcome) { self->settle(id_text, std::move(outcome)); });
        // An unknown name still gets an answer; without it the page's promise would stay pending.
        if (!known) self->settle(id_text, std::unexpected(unknown_command_text(name)));
    }

    // From any thread: the answer goes into the page on the GTK thread. The door lives until the
    // process ends, so `this` outlives every reply.
    void settle(std::string id_text, CommandOutcome outcome) {
        // The id and outcome are moved into the task, since the caller's copies may be gone when
        // the GTK thread runs it.
        run_on_main([this, id_text = std::move(id_text), outcome = std::move(outcome)] {
            if (!view_) return;
            // A successful outcome must already be JSON text, because it goes in as it is, while
            // an error is plain text and is quoted first. Id 7 with {"a":1} gives
            // window.__quillbay.resolve(7,{"a":1}), and id 7 with the error no gives
            // window.__quillbay.reject(7,"no").
            std::string script = outcome
                                     ? "window.__quillbay.resolve(" + id_text + "," + *outcome + ")"
                                     : "window.__quillbay.reject(" + id_text + "," +
                                           json_text(outcome.error()) + ")";
            // No callback is passed, so an exception thrown by the page's own resolve or reject is
            // not reported here.
            webkit_web_view_evaluate_javascript(view_, script.c_str(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        });
    }

    // ---- self test ----

    void arm_self_test() {
        // Not a measure of anything: only keeps a broken page from hanging whoever runs the test.
        g_timeout_add_seconds(
            90,
            +[](gpointer p) -> gboolean {
                static_cast<WindowDoor*>(p)->finish_self_test("timed out", false);
                // One shot: the source removes itself after firing. It is not cancelled when the
                // test ends earlier.
                return G_SOURCE_REMOVE;
            },
            this);
        webkit_settings_set_enable_write_console_messages_to_stdout(
            webkit_web_view_get_settings(view_), TRUE);
        g_signal_connect(view_, "load-changed",
                         G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer p) {
                             if (event != WEBKIT_LOAD_FINISHED) return;
                             // The text runs as the body of an async function, which is why
                             // kSelfTest can use await and return at its top level.
                             // on_self_test_done is called once the returned promise has settled,
                             // so after both dialogs have been answered.
                             webkit_web_view_call_async_javascript_function(
                                 view, kSelfTest, -1, nullptr, nullptr,
                                 "quillbay://app/selftest.js", nullptr,
                                 &WindowDoor::on_self_test_done, p);
                         }),
                         this);
        g_signal_connect(view_, "load-failed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                        gpointer p) -> gboolean {
                             static_cast<WindowDoor*>(p)->finish_self_test(
                                 std::string("load failed: ") + uri + ": " + error->message, false);
                             // FALSE lets WebKit's own handling of the failure go on.
                             return FALSE;
                         }),
                         this);
        // A second handler on this signal: the one connected in open() prints the reason, and this
        // one ends the test as failed.
        g_signal_connect(
            view_, "web-process-terminated",
            G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer p) {
                static_cast<WindowDoor*>(p)->finish_self_test("web process ended", false);
            }),
            this);
    }

    static void on_self_test_done(GObject* view, GAsyncResult* result, gpointer self_ptr) {
        auto* self = static_cast<WindowDoor*>(self_ptr);
        GError* raw = nullptr;
        // A null value means the script threw or could not run, and `raw` then holds the error
        // that the branch below frees.
        GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(view), result, &raw));
        if (!value) {
            GErrorPtr error(raw);
            return self->finish_self_test(std::string("script failed: ") + error->message, false);
        }
        GCharPtr json(jsc_value_to_json(value.get(), 0));
        std::string report = json ? json.get() : "null";
        // Passed when a call came back resolved and another rejected, both through the page.
        auto seen = nlohmann::json::parse(report, nullptr, false);
        // `bridge` is tested first because the script's early return carries no `platform` or
        // `unknown`. The dialog and drag results do not decide the verdict, but a dialog left
        // unanswered keeps the script from returning until the timeout fails the test.
        bool passed = seen.is_object() && seen.value("bridge", false) &&
                      seen["platform"].contains("resolved") && seen["unknown"].contains("rejected");
        // The window's real state is added for whoever reads the report and does not change
        // `passed`. It has to be read here, since finish_self_test destroys the window.
        if (seen.is_object()) {
            auto* window = GTK_WINDOW(self->window_);
            int width = 0, height = 0;
            gtk_window_get_size(window, &width, &height);
            seen["window"] = {{"name", gtk_widget_get_name(self->window_)},
                              {"title", gtk_window_get_title(window)},
                              {"width", width},
                              {"height", height},
                              {"resizable", gtk_window_get_resizable(window) != FALSE}};
            report = seen.dump();
        }
        self->finish_self_test(report, passed);
    }

    void finish_self_test(const std::string& report, bool passed) {
        // The timer, a failed load, a lost web process and the script's end can each report. The
        // first one wins, so one result is printed and the window is destroyed once.
        if (self_test_done_) return;
        self_test_done_ = true;
        std::cout << "selftest: " << report << std::endl;
        // Set before the window is destroyed, because that ends the main loop and run_window_door
        // then reads the status.
        exit_status_ = passed ? 0 : 1;
        gtk_widget_destroy(window_);
    }

    // Held by reference, like the dispatcher below: both belong to the caller and must outlive the
    // door.
    const AppContext& context_;
    Dispatcher& dispatcher_;
    NativePlugins plugins_;
    GObjectPtr<WebKitWebContext> web_context_;
    GObjectPtr<WebKitUserContentManager> content_;
    GtkWidget* window_ = nullptr;    // owned by GTK's list of toplevels until destroyed
    WebKitWebView* view_ = nullptr;  // owned by the window
    std::string start_path_;
    bool self_test_done_ = false;
    int exit_status_ = 0;
};

// The task holds a shared reference to the dialog, so the object still exists when its turn comes.
// A response without a button presses nothing.
void press(GtkDialog* dialog, int response) {
    // On the next turn, once the dialog is up, as a user would.
    run_on_main([held = share_object(dialog), response] {
        GtkWidget* button = gtk_dialog_get_widget_for_response(held.get(), response);
        if (button) gtk_button_clicked(GTK_BUTTON(button));
    });
}

}  // namespace

bool self_test_requested() {
    // The value must be exactly "1"; an empty value, "0" or "true" leaves the self test off.
    const char* s = std::getenv("QUILLBAY_SELFTEST");
    return s && std::string_view(s) == "1";
}

// The returned function stands in for the user on each dialog it is given. A message box gets
// response 1. A folder picker is cancelled when QUILLBAY_SELFTEST_FOLDER is unset, and otherwise
// accepted once it has moved to that folder.
DialogShown self_test_dialog_answerer() {
    return [](GtkDialog* dialog) {
        if (!GTK_IS_FILE_CHOOSER(dialog)) return press(dialog, 1);  // the second button
        const char* folder = std::getenv("QUILLBAY_SELFTEST_FOLDER");
        if (!folder) return press(dialog, GTK_RESPONSE_CANCEL);
        // Choose once the picker shows the folder.
        g_signal_connect(dialog, "current-folder-changed",
                         G_CALLBACK(+[](GtkFileChooser* chooser, gpointer) {
                             g_signal_handlers_disconnect_matched(chooser, G_SIGNAL_MATCH_DATA, 0,
                                                                  0, nullptr, nullptr, nullptr);
                             // Reached after the disconnect, so a later folder change does not
                             // press the button again.
                             press(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
                         }),
                         nullptr);
        // Set after the handler is connected, or the change it waits for could pass unseen.
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder);
    };
}

bool open_display(int& argc, char**& argv) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. Either X11 or Wayland is enough to go
    // on.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // Unlike gtk_init, this returns false when the display cannot be opened instead of ending the
    // program, so the caller can take another way. GTK removes the options it understands from
    // argc and argv, hence the references.
    return gtk_init_check(&argc, &argv);
}

// Blocks until the window is closed. The status is 1 when the window cannot be opened, otherwise
// the door's own, which stays 0 unless a self test fails.
int run_window_door(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
                    std::string_view start_path) {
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
