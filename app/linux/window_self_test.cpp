/*
 * Runs a scripted check of the open window and ends it with a verdict. arm() hooks the view's load
 * signals; when a load finishes, a script runs in the page, and on_done judges what it returns and
 * reports through finish, which prints it and destroys the window. In renderer mode the first load
 * goes to on_helpers_seen instead, which ends the page's process; the window loads the page again,
 * and that second load runs the main script. ended_from_outside_ and process_ended_ mark these
 * stages. The callback from self_test_dialog_answerer presses the buttons of the dialogs the
 * script opens.
 */
#include "app/linux/window_self_test.hpp"

#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/linux/glib_util.hpp"
#include "core/platform/environment.hpp"
#include "core/platform/process_stop.hpp"
#include "core/platform/processes.hpp"

namespace quillbay {
namespace {

// Under QUILLBAY_SELFTEST=1 the window proves itself once the page has loaded: from inside the
// page it sends one command that resolves and one that rejects through the message handler, then
// opens a message box and a folder picker whose buttons the self test presses, and reads what the
// page's own bridge received; the result is printed and the program exits.
constexpr const char* kPrelude = R"js(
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
)js";

// The web view's processes as the page's own process list shows them, and what asking to stop
// each of them answers.
constexpr const char* kHelpers = R"js(
const listed = await call('list_processes', {});
const helpers = (listed.resolved ?? [])
  .filter((r) => mine.has(r.pid) && /^WebKit(Web|Network)Process$/.test(r.name))
  .map(({ pid, name, killable, helper }) => ({ pid, name, killable, helper }));
const refusals = [];
for (const h of helpers) refusals.push(await call('kill_process', { pid: h.pid, force: true }));
return { helpers, refusals };
)js";

// Runs after kPrelude in the same function body and uses its `call`. It waits until something is
// drawn under `root`, then makes its calls one at a time: `call` swaps the page's resolve and
// reject for its own until the answer comes, and with two calls open the first to finish would put
// back the originals and leave the second waiting.
constexpr const char* kSelfTest = R"js(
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

void press(GtkDialog* dialog, int response) {
    // On the next turn, once the dialog is up, as a user would.
    run_on_main([held = share_object(dialog), response] {
        // A dialog without a button for this response is left alone, and the test then waits for
        // arm()'s timeout.
        GtkWidget* button = gtk_dialog_get_widget_for_response(held.get(), response);
        if (button) gtk_button_clicked(GTK_BUTTON(button));
    });
}

// The processes below this one: the self test looks at and ends only its own window's, never
// another program's (or another test's) web processes.
std::string own_descendants_script() {
    // Parents are collected first, then each chain is climbed until it reaches this process or 0.
    // If this process is 100, 120 has parent 100, 130 has parent 120 and 140 has parent 1, then
    // 120 and 130 are listed, while 140 climbs past 1 to 0 and is not.
    std::unordered_map<std::uint32_t, std::uint32_t> parent_of;
    for (auto pid : platform::list_process_ids())
        if (auto stat = platform::read_process_stat(pid); stat && stat->parent)
            parent_of[pid] = *stat->parent;
    const auto self = platform::own_process_id();
    std::string list;
    for (const auto& [pid, parent] : parent_of) {
        // Climbs a bounded number of steps, so a loop in a changing table cannot hold it.
        auto up = parent;
        for (int step = 0; step < 64 && up != 0 && up != self; ++step) {
            // A parent missing from the table, perhaps because it ended during the listing, ends
            // the climb as 0.
            auto it = parent_of.find(up);
            up = it == parent_of.end() ? 0 : it->second;
        }
        if (up == self) list += (list.empty() ? "" : ",") + std::to_string(pid);
    }
    // Declares the `mine` set that kHelpers filters by, so it has to stand before kHelpers in the
    // script; with no descendants the set is empty.
    return "const mine = new Set([" + list + "]);\n";
}

}  // namespace

WindowSelfTest::WindowSelfTest(GtkWidget* window, WebKitWebView* view,
                               std::function<std::string()> notice)
    : window_(window),
      view_(view),
      notice_(std::move(notice)),
      renderer_(platform::environment_variable("QUILLBAY_SELFTEST_RENDERER") == "1") {}

// Must be called before the page starts loading, or a load that has already finished would go
// unnoticed until the timeout.
void WindowSelfTest::arm() {
    // Not a measure of anything: only keeps a broken page from hanging whoever runs the test.
    g_timeout_add_seconds(
        90,
        +[](gpointer p) -> gboolean {
            static_cast<WindowSelfTest*>(p)->finish("timed out", false);
            return G_SOURCE_REMOVE;
        },
        this);
    // Page messages share stdout with the result, so a reader has to find the result by its
    // `selftest: ` prefix.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view_),
                                                                TRUE);
    g_signal_connect(view_, "load-changed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer p) {
                         if (event != WEBKIT_LOAD_FINISHED) return;
                         auto* self = static_cast<WindowSelfTest*>(p);
                         // In renderer mode the first load finds ended_from_outside_ false and
                         // sends kHelpers; the load after the process has ended finds it true and
                         // sends kSelfTest. Without that mode the first load gets kSelfTest at
                         // once.
                         const bool helpers_first = self->renderer_ && !self->ended_from_outside_;
                         const std::string script =
                             helpers_first
                                 ? std::string(kPrelude) + own_descendants_script() + kHelpers
                                 : std::string(kPrelude) + kSelfTest;
                         // The text is run as the body of an async function, which is why the
                         // scripts can use `await` and `return`; the callback fires once the
                         // returned promise settles. The null world name means the page's own
                         // world, where `window.__quillbay` is visible.
                         webkit_web_view_call_async_javascript_function(
                             view, script.c_str(), -1, nullptr, nullptr,
                             "quillbay://app/selftest.js", nullptr,
                             helpers_first ? &WindowSelfTest::on_helpers_seen
                                           : &WindowSelfTest::on_done,
                             p);
                     }),
                     this);
    g_signal_connect(view_, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                    gpointer p) -> gboolean {
                         static_cast<WindowSelfTest*>(p)->finish(
                             std::string("load failed: ") + uri + ": " + error->message, false);
                         return FALSE;
                     }),
                     this);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer p) {
                         auto* self = static_cast<WindowSelfTest*>(p);
                         // One ending is expected, and only after on_helpers_seen caused it. An
                         // ending before that, or a second one, fails the test.
                         if (self->ended_from_outside_ && !self->process_ended_)
                             self->process_ended_ = true;  // the window loads the page again
                         else
                             self->finish("web process ended", false);
                     }),
                     this);
}

void WindowSelfTest::on_helpers_seen(GObject* view, GAsyncResult* result, gpointer self_ptr) {
    auto* self = static_cast<WindowSelfTest*>(self_ptr);
    GError* raw = nullptr;
    GObjectPtr<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw));
    if (!value) {
        GErrorPtr error(raw);
        return self->finish(std::string("script failed: ") + error->message, false);
    }
    GCharPtr json(jsc_value_to_json(value.get(), 0));
    // If the page had no bridge, the object has no `helpers`, the loop below finds nothing to end,
    // and the failure text carries the object with its `bridge` set to false.
    self->helpers_seen_ = nlohmann::json::parse(json ? json.get() : "null", nullptr, false);
    // Ended as anyone on the machine could end it, whatever the page was told.
    bool ended = false;
    if (self->helpers_seen_.is_object())
        for (const auto& h : self->helpers_seen_.value("helpers", nlohmann::json::array())) {
            // Other helpers, such as the network process, are reported but left running.
            if (h.value("name", "") != "WebKitWebProcess") continue;
            const auto pid = h.value("pid", 0u);
            // The start ticks go along with the pid, since a pid alone may pass to another process
            // once its owner has ended.
            auto stat = platform::read_process_stat(pid);
            if (stat && platform::stop_process(pid, stat->start_ticks, true) ==
                            platform::StopOutcome::stopped)
                ended = true;
        }
    if (!ended) return self->finish("no web process to end: " + self->helpers_seen_.dump(), false);
    // The ending reaches the view as a signal in a later turn of the main loop, so the flag is set
    // before the handler in arm() reads it.
    self->ended_from_outside_ = true;
}

void WindowSelfTest::on_done(GObject* view, GAsyncResult* result, gpointer self_ptr) {
    auto* self = static_cast<WindowSelfTest*>(self_ptr);
    GError* raw = nullptr;
    GObjectPtr<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw));
    if (!value) {
        GErrorPtr error(raw);
        return self->finish(std::string("script failed: ") + error->message, false);
    }
    GCharPtr json(jsc_value_to_json(value.get(), 0));
    std::string report = json ? json.get() : "null";
    // Passed when a call came back resolved and another rejected, both through the page.
    auto seen = nlohmann::json::parse(report, nullptr, false);
    // The order of the tests matters: value() throws on anything but an object, and `[]` on a
    // missing key would add a null to the report, so `bridge` is checked first. The answers from
    // the dialogs and the drag are reported but do not decide the result.
    bool passed = seen.is_object() && seen.value("bridge", false) &&
                  seen["platform"].contains("resolved") && seen["unknown"].contains("rejected");
    if (seen.is_object()) {
        auto* window = GTK_WINDOW(self->window_);
        int width = 0, height = 0;
        gtk_window_get_size(window, &width, &height);
        seen["window"] = {{"name", gtk_widget_get_name(self->window_)},
                          {"title", gtk_window_get_title(window)},
                          {"width", width},
                          {"height", height},
                          {"resizable", gtk_window_get_resizable(window) != FALSE}};
        if (self->renderer_) {
            // The bar's text is read here because finish() destroys the window, and the bar with
            // it.
            seen["renderer"] = {{"seen", self->helpers_seen_},
                                {"ended", self->process_ended_},
                                {"notice", self->notice_()}};
            passed = passed && self->process_ended_;
        }
        report = seen.dump();
    }
    self->finish(report, passed);
}

void WindowSelfTest::finish(const std::string& report, bool passed) {
    if (done_) return;
    // Set before the window is destroyed, because the timeout, a failed load or an ending process
    // can call finish() as well; the first result stands.
    done_ = true;
    std::cout << "selftest: " << report << std::endl;
    exit_status_ = passed ? 0 : 1;
    gtk_widget_destroy(window_);
}

bool self_test_requested() {
    return platform::environment_variable("QUILLBAY_SELFTEST") == "1";
}

DialogShown self_test_dialog_answerer() {
    return [](GtkDialog* dialog) {
        if (!GTK_IS_FILE_CHOOSER(dialog)) return press(dialog, 1);  // the second button
        const auto folder = platform::environment_variable("QUILLBAY_SELFTEST_FOLDER");
        if (!folder) return press(dialog, GTK_RESPONSE_CANCEL);
        // Choose once the picker shows the folder.
        g_signal_connect(dialog, "current-folder-changed",
                         G_CALLBACK(+[](GtkFileChooser* chooser, gpointer) {
                             // Disconnects first, so that a further folder change does not press
                             // the button again.
                             g_signal_handlers_disconnect_matched(chooser, G_SIGNAL_MATCH_DATA, 0,
                                                                  0, nullptr, nullptr, nullptr);
                             press(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
                         }),
                         nullptr);
        // Comes after the connect above, so the signal this change raises finds its handler.
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder->c_str());
    };
}

}  // namespace quillbay
