// The loopback door's system pieces on Windows: the system's preferred random generator, a main
// loop that is a plain queue ended by Ctrl+C or stop_main_loop, and the shell's "open" for web
// addresses.

#include "app/loopback_host.hpp"

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <bcrypt.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <condition_variable>
#include <deque>
#include <mutex>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay {
namespace {

using platform::win32::to_utf8;
using platform::win32::to_wide;

struct MainQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
};

MainQueue& main_queue() {
    // Never destroyed: handler threads may still post while the process ends.
    static auto* queue = new MainQueue;
    return *queue;
}

BOOL WINAPI on_console_event(DWORD) {
    stop_main_loop();
    return TRUE;
}

std::string system_message(DWORD code) {
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n > 0 ? to_utf8(std::wstring_view(text, n)) : std::string();
    if (text) LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out.empty() ? "error " + std::to_string(code) : out;
}

}  // namespace

bool fill_from_system_random(std::span<unsigned char> out) {
    return BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

// Exclusive use of the address: on Windows SO_REUSEADDR would let another program bind our port
// and take our connections, so it is never set.
void set_listen_socket_options(boost::asio::ip::tcp::acceptor& acceptor) {
    using exclusive_address_use =
        boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
    boost::system::error_code ignored;
    acceptor.set_option(exclusive_address_use(true), ignored);
}

// In the user's language and as UTF-8, which the library's own narrow text is not.
std::string socket_error_text(const boost::system::error_code& error) {
    if (error.category() != boost::asio::error::get_system_category()) return error.message();
    return system_message(static_cast<DWORD>(error.value()));
}

// Sockets are handles, bounded by memory rather than a per-process count.
std::size_t connection_budget() {
    return 8192;
}

void post_to_main_loop(std::function<void()> fn) {
    MainQueue& queue = main_queue();
    {
        std::lock_guard lock(queue.mutex);
        queue.tasks.push_back(std::move(fn));
    }
    queue.changed.notify_one();
}

void run_main_loop() {
    MainQueue& queue = main_queue();
    SetConsoleCtrlHandler(on_console_event, TRUE);
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queue.mutex);
            queue.changed.wait(lock, [&] { return queue.stopping || !queue.tasks.empty(); });
            if (queue.stopping) return;
            task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
        }
        task();
    }
}

void stop_main_loop() {
    MainQueue& queue = main_queue();
    {
        std::lock_guard lock(queue.mutex);
        queue.stopping = true;
    }
    queue.changed.notify_all();
}

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
    // The shell may hand the address to a handler that needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::wstring wide = to_wide(url);
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return {};
    return std::unexpected(system_message(GetLastError()));
}

}  // namespace quillbay
