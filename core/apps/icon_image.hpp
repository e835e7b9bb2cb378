#pragma once
// Pictures for the page: which icon files can be shown, and how they travel (a data: URL).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillbay {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size a PNG's header gives; nothing when the bytes are not a PNG.
std::optional<ImageSize> png_size(std::string_view bytes);

// True when the bytes hold an SVG document.
bool looks_like_svg(std::string_view bytes);

// The largest edge an icon may have: the page draws icons at 26 and 64 px.
inline constexpr std::uint32_t kMaxIconEdge = 64;

// A larger PNG is shown when an application has no other picture; the page scales it down.
inline constexpr std::uint32_t kMaxLargeIconEdge = 256;

// A data: URL for a PNG of at most `max_edge` px or an SVG; nothing for anything else.
std::optional<std::string> icon_data_url(std::string_view bytes,
                                         std::uint32_t max_edge = kMaxIconEdge);

std::string base64(std::string_view bytes);

}  // namespace quillbay
