#pragma once
// Full Unicode lower-casing over a system's per-character case table. The tables every system
// offers map one character to one; the two mappings that depend on more than the character are
// applied here: İ becomes i + U+0307, and a word-final Σ becomes ς.

#include <string>
#include <string_view>

namespace quillbay {

// One character's case facts, as the system's own tables give them.
struct CharacterCaseTable {
    char32_t (*lower)(char32_t);
    bool (*is_cased)(char32_t);
    // Characters a word's case looks through (marks and the like); the punctuation of
    // is_case_ignorable_punctuation is counted without asking.
    bool (*is_case_ignorable)(char32_t);
};

// The apostrophes, full stops and colons (and their wide and small forms) that stand inside a
// word without ending it.
bool is_case_ignorable_punctuation(char32_t c);

// Appends `text` lower-cased to `out`; bytes that are not valid UTF-8 become U+FFFD.
void append_full_lower_case(std::string_view text, const CharacterCaseTable& table,
                            std::string& out);

}  // namespace quillbay
