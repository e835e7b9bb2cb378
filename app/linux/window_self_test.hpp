#pragma once
// QUILLBAY_SELFTEST=1: the window proves itself once its page has loaded, prints what it saw as
// one `selftest: {...}` line and closes; the program then exits 0 when it passed.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app/linux/native_plugins.hpp"

namespace quillbay {

bool self_test_requested();

// Answers the dialogs the self test opens: the message box's second button, and in the folder
// picker the folder QUILLBAY_SELFTEST_FOLDER names (Cancel without one).
DialogShown self_test_dialog_answerer();

class WindowSelfTest {
  public:
    // Both belong to the window door and outlive this test.
    WindowSelfTest(GtkWidget* window, WebKitWebView* view);
    WindowSelfTest(const WindowSelfTest&) = delete;
    WindowSelfTest& operator=(const WindowSelfTest&) = delete;

    // Runs the test once the page has loaded; the window closes when it ends.
    void arm();
    int exit_status() const { return exit_status_; }

  private:
    static void on_done(GObject* view, GAsyncResult* result, gpointer self_ptr);
    void finish(const std::string& report, bool passed);

    GtkWidget* window_;
    WebKitWebView* view_;
    bool done_ = false;
    int exit_status_ = 0;
};

}  // namespace quillbay
