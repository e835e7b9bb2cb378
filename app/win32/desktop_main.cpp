// The desktop doors on Windows: the page in an app-mode browser window (or the default browser
// when there is none), and `quillbay serve`, both through the loopback door.

// clang-format off
#include <windows.h>
#include <shlwapi.h>
// clang-format on

#include <cstdlib>
#include <exception>
#include <expected>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "app/app_context.hpp"
#include "app/door_arguments.hpp"
#include "app/loopback_door.hpp"
#include "app/loopback_host.hpp"
#include "app/usage.hpp"
#include "app/win32/app_window.hpp"
#include "core/app_state.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay {
namespace {

using platform::win32::to_utf8;
using platform::win32::to_wide;

// A folder from the command line as an absolute path, without requiring that it exists: for
// `serve` a missing folder is reported by the scan itself, on the page. Relative paths are taken
// from the working folder and file: addresses are accepted; an address of any other kind names no
// local folder.
std::expected<std::string, std::string> start_folder(const std::string& arg) {
    std::wstring given = to_wide(arg);
    auto scheme = url_scheme(arg);
    const bool file_url =
        scheme && scheme->size() == 4 &&
        CompareStringOrdinal(to_wide(*scheme).c_str(), 4, L"file", 4, TRUE) == CSTR_EQUAL;
    if (scheme && !file_url) return std::unexpected("'" + arg + "' is not a local folder");
    if (scheme) {
        std::wstring local(32768, L'\0');
        DWORD size = static_cast<DWORD>(local.size());
        if (PathCreateFromUrlW(given.c_str(), local.data(), &size, 0) != S_OK)
            return std::unexpected("'" + arg + "' is not a local folder");
        local.resize(size);
        given = local;
    }
    DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::unexpected("'" + arg + "' is not a folder path");
    std::wstring full(size, L'\0');
    DWORD n = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size) return std::unexpected("'" + arg + "' is not a folder path");
    full.resize(n);
    return to_utf8(full);
}

// Serves while the app window's browser process lives; without such a browser, opens the default
// browser and serves until Ctrl+C.
int run_window(const AppContext& context, Dispatcher& dispatcher, const ServeOptions& options) {
    auto url = start_loopback_door(context, dispatcher, options);
    if (!url) {
        std::cerr << "quillbay: " << url.error() << "\n";
        return 1;
    }
    std::cout << "Quillbay is serving on " << *url << std::endl;
    auto window = open_app_window(*url, context.config.window);
    if (window) {
        // Kept open until the process ends, so the waiting thread never holds a closed handle.
        HANDLE process = window->release();
        std::thread([process] {
            WaitForSingleObject(process, INFINITE);
            stop_main_loop();
        }).detach();
        run_main_loop();
        // Stopped from the console while the window is open: the window goes with the program.
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 0);
        return 0;
    }
    std::cerr << "quillbay: no app window (" << window.error() << ")\n";
    if (auto opened = open_in_default_browser(*url); opened)
        std::cout << "Quillbay opened in your default browser; it serves until you press Ctrl+C."
                  << std::endl;
    else
        std::cerr << "quillbay: could not open a browser (" << opened.error()
                  << "); open the address above yourself, and press Ctrl+C to stop\n";
    run_main_loop();
    return 0;
}

int start_doors(bool serve, const ServeOptions& options) {
    AppState state;
    state.monitor.create_now();  // the sampler's first reading, before the page can ask
    Dispatcher dispatcher(command_table(state));
    auto context = build_context_on_big_stack();
    if (!context) {
        std::cerr << "quillbay: " << context.error() << "\n";
        return 1;
    }
    int status = serve ? run_loopback_door(*context, dispatcher, options)
                       : run_window(*context, dispatcher, options);
    // The loop has ended, so the program has: a long command still running on its own thread is
    // not waited for, and nothing may be torn down under it.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

}  // namespace
}  // namespace quillbay

extern "C" int quillbay_desktop_main(int argc, char** argv) {
    using namespace quillbay;
    auto args = parse_door_arguments(argc, argv);
    if (!args) return usage_error(args.error());
    ServeOptions options = args->options;
    if (args->folder) {
        auto absolute = start_folder(*args->folder);
        if (!absolute) return usage_error(absolute.error());
        // A word that names no folder ("help", a mistyped command) is a usage error, not a
        // window on a folder that is not there; `serve` reports a missing folder on the page.
        if (!args->serve) {
            DWORD attributes = GetFileAttributesW(to_wide(*absolute).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return usage_error(not_a_folder_text(*args->folder));
        }
        options.start_path = *absolute;
    }
    try {
        return start_doors(args->serve, options);
    } catch (const std::exception& e) {
        std::cerr << "quillbay: start-up failed: " << e.what() << "\n";
        return 1;
    }
}
