#pragma once
// UTF-8 text and the UTF-16 the Windows interfaces speak, through the one UTF-8 reader.

#include <string>
#include <string_view>

#include "core/text/utf8.hpp"

namespace quillbay {

// UTF-8 to UTF-16; each ill-formed stretch becomes one U+FFFD. With `Utf8Surrogates::kept` a
// surrogate written as UTF-8 comes back as that unit, so a name that is not valid UTF-16 survives
// the trip through text.
std::u16string utf16_from_utf8(std::string_view utf8,
                               Utf8Surrogates surrogates = Utf8Surrogates::refused);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD, or with `Utf8Surrogates::kept` is written as
// itself (the form `utf16_from_utf8` reads back).
std::string utf8_from_utf16(std::u16string_view utf16,
                            Utf8Surrogates surrogates = Utf8Surrogates::refused);

// How many UTF-16 units `utf16_from_utf8(utf8, Utf8Surrogates::kept)` gives.
std::size_t utf16_length(std::string_view utf8);

}  // namespace quillbay
