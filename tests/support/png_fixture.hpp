#pragma once
// The signature and header chunk of a PNG image of the given size, which is all the icon reader
// reads of one.

#include <cstdint>
#include <string>

namespace quillbay::testing {

inline std::string png(std::uint32_t w, std::uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (auto v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xff));
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

}  // namespace quillbay::testing
