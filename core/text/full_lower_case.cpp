/*
 * Lower-cases text in one of two ways: pure ASCII byte by byte, anything else as decoded code
 * points. The decoding is needed because the form of a sigma depends on the characters on both
 * sides of it. Other characters go through the caller's table one at a time.
 */
#include "core/text/full_lower_case.hpp"

#include <vector>

#include "core/ascii_case.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

constexpr char32_t kCapitalIWithDot = 0x0130;
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kFinalSigma = 0x03C2;
constexpr char32_t kCombiningDotAbove = 0x0307;

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Σ is final when a cased letter comes before it and none after it, case-ignorable characters
// between them not counting.
bool is_final_sigma(const std::vector<char32_t>& chars, std::size_t at,
                    const CharacterCaseTable& table) {
    auto ignorable = [&](char32_t c) {
        return is_case_ignorable_punctuation(c) || table.is_case_ignorable(c);
    };
    std::size_t i = at;
    bool cased_before = false;
    // Walks back to the nearest character that counts; that one alone decides.
    while (i > 0) {
        const char32_t c = chars[--i];
        if (ignorable(c)) continue;
        cased_before = table.is_cased(c);
        break;
    }
    // A sigma at the start of a word, or standing alone, takes the ordinary small form.
    if (!cased_before) return false;
    for (std::size_t j = at + 1; j < chars.size(); ++j) {
        if (ignorable(chars[j])) continue;
        return !table.is_cased(chars[j]);
    }
    // Nothing but ignorable characters follow, so the word ends here. In ΣΑΣ the first sigma
    // becomes σ and the last ς.
    return true;
}

}  // namespace

bool is_case_ignorable_punctuation(char32_t c) {
    switch (c) {
        case '\'':
        case '.':
        case ':':
        case 0x00B7:
        case 0x2018:
        case 0x2019:
        case 0x2024:
        case 0x2027:
        case 0xFE13:
        case 0xFE52:
        case 0xFF07:
        case 0xFF0E:
        case 0xFF1A:
            return true;
        default:
            return false;
    }
}

void append_full_lower_case(std::string_view text, const CharacterCaseTable& table,
                            std::string& out) {
    // A first guess, not a limit: İ takes two bytes and its lower-case form three.
    out.reserve(out.size() + text.size());
    // Most names are ASCII: no table needed.
    if (is_ascii(text)) {
        for (char c : text) out.push_back(ascii_lower(c));
        return;
    }
    const auto chars = utf8_code_points(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c < 0x80) {
            out.push_back(ascii_lower(static_cast<char>(c)));
        } else if (c == kCapitalIWithDot) {
            out.push_back('i');
            append_utf8(kCombiningDotAbove, out);
        } else if (c == kCapitalSigma) {
            // Looks at the original characters, not at the output already lower-cased.
            append_utf8(is_final_sigma(chars, i, table) ? kFinalSigma : kSmallSigma, out);
        } else {
            append_utf8(table.lower(c), out);
        }
    }
}

}  // namespace quillbay
