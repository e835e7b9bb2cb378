/*
 * Walks text with read_utf8 and advances by the length each step reports. That length is at least
 * one even for bad bytes, so the loops end. append_utf8 is the writing side, used for replacement
 * characters too.
 */
#include "core/text/utf8.hpp"

namespace quillbay {

// Valid bytes are copied as they stand, not decoded and encoded again. The caller must move on by
// the returned length.
std::size_t append_valid_utf8(std::string_view text, std::size_t at, std::string& out) {
    const auto step = read_utf8(text, at);
    if (step.valid)
        out.append(text.substr(at, step.length));
    else
        append_utf8(kReplacementCharacter, out);
    return step.length;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII, most of every path and name, skip the decoder.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto step = read_utf8(text, i);
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

std::vector<char32_t> utf8_code_points(std::string_view text) {
    std::vector<char32_t> out;
    // There are never more code points than bytes, so this does not grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto step = read_utf8(text, i);
        out.push_back(step.code_point);
        i += step.length;
    }
    return out;
}

std::string to_valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    // U+FFFD takes three bytes and may replace a single one, so the result can outgrow the input;
    // the 8 leaves room for a few.
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) i += append_valid_utf8(bytes, i, out);
    return out;
}

// The first byte tells the length and each later one carries six bits. U+20AC takes three bytes:
// E2, 82, AC.
void append_utf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace quillbay
