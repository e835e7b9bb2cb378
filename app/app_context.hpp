#pragma once
// What the program is, fixed at build time, and the page it shows.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app/assets.hpp"

namespace quillbay {

struct WindowConfig {
    std::string_view label = "main";
    std::string_view title = "Quillbay";
    int width = 1280;
    int height = 820;
    int min_width = 900;
    int min_height = 600;
    bool resizable = true;
};

struct AppConfig {
    std::string_view product = "Quillbay";
    std::string_view version = QUILLBAY_VERSION;
    std::string_view entry = "index.html";
    WindowConfig window;  // the program has exactly this one window
};

struct AppContext {
    AppConfig config;
    std::span<const EmbeddedFile> assets;
};

// Builds the context on a short-lived thread with an 8 MiB stack and waits for it. The error is
// the fatal message to stop with.
std::expected<AppContext, std::string> build_context_on_big_stack();

}  // namespace quillbay
