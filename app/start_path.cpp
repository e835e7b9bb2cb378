/*
 * Percent-encodes a path byte by byte and appends it to an address's fragment as `path=`; an empty
 * path leaves the address unchanged.
 */
#include "app/start_path.hpp"

namespace quillbay {

std::string start_path_fragment(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "path=";
    // Unsigned, so bytes above 0x7F still index `kHex` within range: 0xC3 becomes %C3.
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string with_start_path(std::string base, std::string_view path) {
    if (path.empty()) return base;
    // A base already holding `#token=...` takes '&' instead.
    base += base.find('#') == std::string::npos ? '#' : '&';
    base += start_path_fragment(path);
    return base;
}

}  // namespace quillbay
