#pragma once
// QUILLBAY_SELFTEST=1: the window proves itself once its page has loaded, prints what it saw as
// one `selftest: {...}` line and closes; the program then exits 0 when it passed.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/linux/native_plugins.hpp"

namespace quillbay {

bool self_test_requested();

// Answers the dialogs the self test opens: the message box's second button, and in the folder
// picker the folder QUILLBAY_SELFTEST_FOLDER names (Cancel without one).
DialogShown self_test_dialog_answerer();

class WindowSelfTest {
  public:
    // All three belong to the window door and outlive this test; `notice` reads the text of the
    // bar above the page (empty while it is hidden).
    WindowSelfTest(GtkWidget* window, WebKitWebView* view, std::function<std::string()> notice);
    WindowSelfTest(const WindowSelfTest&) = delete;
    WindowSelfTest& operator=(const WindowSelfTest&) = delete;

    // Runs the test once the page has loaded; the window closes when it ends.
    void arm();
    int exit_status() const { return exit_status_; }

  private:
    static void on_done(GObject* view, GAsyncResult* result, gpointer self_ptr);
    static void on_helpers_seen(GObject* view, GAsyncResult* result, gpointer self_ptr);
    void finish(const std::string& report, bool passed);

    GtkWidget* window_;
    WebKitWebView* view_;
    std::function<std::string()> notice_;
    // QUILLBAY_SELFTEST_RENDERER=1: first the page's own process is asked to stop through the
    // page (refused) and then ended from outside; the rest of the test runs on the page loaded
    // again after it.
    bool renderer_ = false;
    bool ended_from_outside_ = false;
    bool process_ended_ = false;
    nlohmann::json helpers_seen_;
    bool done_ = false;
    int exit_status_ = 0;
};

}  // namespace quillbay
