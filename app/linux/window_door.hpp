#pragma once
// The window door: the main window with the page in a web view, calls arriving through the
// `quillbay` script message handler.

#include <string_view>

#include "app/linux/native_plugins.hpp"

namespace quillbay {

struct AppContext;
class Dispatcher;

// True when there is a display to open the window on (DISPLAY or WAYLAND_DISPLAY set and GTK
// starts on it). GTK stays initialised for the window afterwards.
bool open_display(int& argc, char**& argv);

// Opens the main window and runs the GTK main loop until it closes. Returns the exit status.
// A non-empty `start_path` is a folder the page scans as soon as it has loaded.
int run_window_door(const AppContext& context, Dispatcher& dispatcher, NativePlugins plugins,
                    std::string_view start_path = {});

}  // namespace quillbay
