#pragma once
// The program's window on Windows: the page in an app-mode window of Edge or Chrome.

#include <windows.h>

#include <expected>
#include <memory>
#include <string>

#include "app/app_context.hpp"

namespace quillbay {

struct HandleClose {
    void operator()(HANDLE h) const {
        if (h) CloseHandle(h);
    }
};
using OwnedHandle = std::unique_ptr<void, HandleClose>;

// Starts the browser on `url` as an app window of the configured size; its process, which ends
// when the window closes. The error says why there is no such window (no browser found, or it
// would not start).
std::expected<OwnedHandle, std::string> open_app_window(const std::string& url,
                                                        const WindowConfig& window);

}  // namespace quillbay
