// The desktop doors' entry: the window and the loopback bridge, onto one dispatcher. Loaded by
// the program only when a door opens, so `quillbay call` never pays for loading GTK and WebKit.

#include <charconv>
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
#include "app/glib_util.hpp"
#include "app/loopback_door.hpp"
#include "app/native_plugins.hpp"
#include "app/usage.hpp"
#include "app/window_door.hpp"
#include "app/window_self_test.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"

namespace quillbay {
namespace {

int usage_error(std::string_view message) {
    std::cerr << "quillbay: " << message << "\n" << kUsage;
    return 2;
}

std::optional<std::uint16_t> parse_port(std::string_view text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A folder from the command line as an absolute local path, without requiring that it exists: a
// missing folder is reported by the scan itself, on the page. Relative paths are taken from the
// working folder and file:// addresses (what some file managers pass) are accepted.
std::expected<std::string, std::string> start_folder(std::string_view arg) {
    std::string text(arg);
    GObjectPtr<GFile> file(g_file_new_for_commandline_arg(text.c_str()));
    GCharPtr path(g_file_get_path(file.get()));
    if (!path) return std::unexpected("'" + text + "' is not a local folder");
    return std::string(path.get());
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

// argv[1], when present, is "serve" with its options and an optional folder, or the folder to
// open ("--" first lets it start with "-"). Without "serve" the window opens, or the loopback
// bridge when there is no display.
extern "C" __attribute__((visibility("default"))) int quillbay_desktop_main(int argc, char** argv) {
    using namespace quillbay;
    const bool serve = argc >= 2 && std::string_view(argv[1]) == "serve";
    ServeOptions options;
    std::optional<std::string_view> folder;
    bool options_done = !serve;
    for (int i = serve ? 2 : 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && arg.starts_with("-")) {
            std::string_view value;
            if (arg == "--no-open") {
                options.open_browser = false;
                continue;
            }
            if (arg == "--port") {
                if (i + 1 >= argc) return usage_error("--port needs a number");
                value = argv[++i];
            } else if (arg.starts_with("--port=")) {
                value = arg.substr(7);
            } else {
                return usage_error("unknown argument '" + std::string(arg) + "'");
            }
            auto port = parse_port(value);
            if (!port) return usage_error("--port needs a number from 0 to 65535");
            options.port = *port;
            continue;
        }
        if (!serve && arg == "--" && i == 1) continue;
        if (folder) return usage_error("only one folder can be opened at a time");
        folder = arg;
    }
    if (folder) {
        auto absolute = start_folder(*folder);
        if (!absolute) return usage_error(absolute.error());
        options.start_path = *absolute;
    }
    if (serve) return start(false, options);
    prefer_app_identity();
    if (open_display(argc, argv)) return start(true, options);
    std::cerr << "quillbay: no display available; serving on loopback instead\n";
    return start(false, options);
}
