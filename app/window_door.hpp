#pragma once
// The window door: the main window with the page in a web view, calls arriving through the
// `quillbay` script message handler.

#include <string_view>

#include "app/native_plugins.hpp"

namespace quillbay {

struct AppContext;
class Dispatcher;

// True when there is a display to open the window on (DISPLAY or WAYLAND_DISPLAY set and GTK
// starts on it). GTK stays initialised for the window afterwards.
bool open_display(int& argc, char**& argv);

// QUILLBAY_SELFTEST=1: the window runs its self test once the page has loaded, prints the result
// and exits; dialogs it opens are answered by `self_test_dialog_answerer`.
bool self_test_requested();
DialogShown self_test_dialog_answerer();

// Opens the main window and runs the GTK main loop until it closes. Returns the exit status.
// A non-empty `start_path` is a folder the page scans as soon as it has loaded.
int run_window_door(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
                    std::string_view start_path = {});

}  // namespace quillbay
