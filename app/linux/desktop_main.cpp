// The desktop doors' entry: the window and the loopback bridge, onto one dispatcher. Loaded by
// the program only when a door opens, so `quillbay call` never pays for loading GTK and WebKit.

#include <cstdlib>
#include <exception>
#include <expected>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <gio/gio.h>
#include <gtk/gtk.h>

#include "app/app_context.hpp"
#include "app/door_arguments.hpp"
#include "app/linux/glib_util.hpp"
#include "app/linux/native_plugins.hpp"
#include "app/linux/window_door.hpp"
#include "app/linux/window_self_test.hpp"
#include "app/loopback_door.hpp"
#include "app/usage.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"

namespace quillbay {
namespace {

// A folder from the command line as an absolute local path, without requiring that it exists:
// for `serve` a missing folder is reported by the scan itself, on the page. Relative paths are
// taken from the working folder and file:// addresses (what some file managers pass) are accepted.
std::expected<std::string, std::string> start_folder(std::string_view arg) {
    std::string text(arg);
    GObjectPtr<GFile> file(g_file_new_for_commandline_arg(text.c_str()));
    GCharPtr path(g_file_get_path(file.get()));
    if (!path) return std::unexpected("'" + text + "' is not a local folder");
    return std::string(path.get());
}

// DISPLAY or WAYLAND_DISPLAY names a display (whether it opens is another matter).
bool has_display_variable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = g_getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The window and its icon carry the application id, so desktops match the window with its
// desktop entry (the X11 class and the Wayland app id both come from the program name).
void prefer_app_identity() {
    g_set_prgname(QUILLBAY_APP_ID);
    gtk_window_set_default_icon_name(QUILLBAY_APP_ID);
}

// Everything before a door opens, in a fixed order: the window's own calls (the opener and the
// dialogs), the shared state, the dispatcher, then the context built on its own big-stack thread.
// Any failure here stops the program.
int start_doors(bool window, const ServeOptions& serve_options) {
    NativePlugins plugins;
    if (window)
        plugins =
            native_plugins(self_test_requested() ? self_test_dialog_answerer() : DialogShown{});
    AppState state;
    state.monitor.create_now();  // the sampler's first reading, before the page can ask
    Dispatcher dispatcher(command_table(state));
    auto context = build_context_on_big_stack();
    if (!context) {
        std::cerr << "quillbay: " << context.error() << "\n";
        return 1;
    }
    int status =
        window ? run_window_door(*context, dispatcher, std::move(plugins), serve_options.start_path)
               : run_loopback_door(*context, dispatcher, serve_options);
    // The loop has ended, so the program has: a long command still running on its own thread is
    // not waited for, and nothing may be torn down under it.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

// A start-up step that throws (a thread that cannot be created, memory) stops the program with a
// message rather than an abort.
int start(bool window, const ServeOptions& serve_options) {
    try {
        return start_doors(window, serve_options);
    } catch (const std::exception& e) {
        std::cerr << "quillbay: start-up failed: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace
}  // namespace quillbay

// Without "serve" the window opens, or the loopback bridge when there is no display.
extern "C" __attribute__((visibility("default"))) int quillbay_desktop_main(int argc, char** argv) {
    using namespace quillbay;
    auto args = parse_door_arguments(argc, argv);
    if (!args) return usage_error(args.error());
    ServeOptions options = args->options;
    if (args->folder) {
        auto absolute = start_folder(*args->folder);
        if (!absolute) return usage_error(absolute.error());
        // A word that names no folder ("help", a mistyped command) is a usage error, not a
        // window on a folder that is not there; `serve` reports a missing folder on the page.
        if (!args->serve && !g_file_test(absolute->c_str(), G_FILE_TEST_IS_DIR))
            return usage_error(not_a_folder_text(*args->folder));
        options.start_path = *absolute;
    }
    // Without a display no browser could show the page, and what would take the address then (a
    // text browser taking over an SSH session, a browser as root spilling its errors into the
    // terminal) is nothing the user asked for: the address is printed, and nothing is launched.
    const bool display_named = has_display_variable();
    if (args->serve) {
        if (!display_named && options.open_browser) {
            std::cerr << "quillbay: no display available; open the address below in a browser\n";
            options.open_browser = false;
        }
        return start(false, options);
    }
    prefer_app_identity();
    if (display_named && open_display(argc, argv)) return start(true, options);
    std::cerr << "quillbay: no display available; serving on loopback instead (open the address "
                 "below in a browser)\n";
    options.open_browser = false;
    return start(false, options);
}
