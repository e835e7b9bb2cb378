// Icon files: any picture an application installs. Only small PNGs and SVGs become data: URLs,
// and their base64 decodes (by GLib, an independent reader) to the very bytes of the file.

#include <glib.h>

#include <string>
#include <string_view>

#include "core/apps/icon_image.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::as_text(data, size);
    const auto png = png_size(bytes);
    const bool svg = looks_like_svg(bytes);
    const auto url = icon_data_url(bytes);
    if (!url) return 0;
    fuzz::require(png || svg, "only a PNG or an SVG becomes an icon");
    if (png)
        fuzz::require(png->width > 0 && png->height > 0 && png->width <= kMaxIconEdge &&
                          png->height <= kMaxIconEdge,
                      "a PNG icon is small");
    const std::string_view prefix = png ? "data:image/png;base64," : "data:image/svg+xml;base64,";
    fuzz::require(url->starts_with(prefix), "the URL names the picture's type");

    const std::string encoded = url->substr(prefix.size());
    gsize decoded_size = 0;
    guchar* decoded = g_base64_decode(encoded.c_str(), &decoded_size);
    const bool same =
        decoded_size == size &&
        std::string_view(reinterpret_cast<const char*>(decoded), decoded_size) == bytes;
    g_free(decoded);
    fuzz::require(same, "the URL carries the file's bytes");
    return 0;
}
