/*
 * Decides from an icon file's bytes whether the page can show it, and encodes it as a data: URL.
 * icon_data_url tries the PNG header first, then looks for SVG, and passes accepted bytes whole to
 * base64.
 */
#include "core/apps/icon_image.hpp"

namespace quillbay {
namespace {

std::uint32_t big_endian_u32(std::string_view b, std::size_t at) {
    auto byte = [&](std::size_t i) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended into the
        // higher ones. The caller ensures four bytes exist at the offset.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

std::optional<ImageSize> png_size(std::string_view bytes) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are 8 of signature, then 4 each for length, type, width and height, so both
    // reads below stay in bounds.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return ImageSize{big_endian_u32(bytes, 16), big_endian_u32(bytes, 20)};
}

bool looks_like_svg(std::string_view bytes) {
    return bytes.substr(0, 4096).find("<svg") != std::string_view::npos;
}

std::optional<std::string> icon_data_url(std::string_view bytes, std::uint32_t max_edge) {
    if (auto size = png_size(bytes)) {
        // The limit is inclusive: at 64, an edge of 64 passes and 65 fails. SVG has no such limit.
        if (size->width == 0 || size->height == 0 || size->width > max_edge ||
            size->height > max_edge)
            return std::nullopt;
        return "data:image/png;base64," + base64(bytes);
    }
    if (looks_like_svg(bytes)) return "data:image/svg+xml;base64," + base64(bytes);
    return std::nullopt;
}

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto at = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kDigits[(v >> s) & 63]);
    }
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        // Missing bytes count as zero bits and "=" fills the group: "Ma" gives "TWE=", "M" gives
        // "TQ==".
        std::uint32_t v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kDigits[(v >> 18) & 63]);
        out.push_back(kDigits[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kDigits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

}  // namespace quillbay
