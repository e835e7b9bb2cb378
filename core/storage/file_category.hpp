#pragma once
// The eight file categories, decided from a file's name alone.

#include <array>
#include <cstdint>
#include <string_view>

namespace quillbay {

enum class FileCategory : std::uint8_t {
    video = 0,
    audio = 1,
    image = 2,
    document = 3,
    developer = 4,
    archive = 5,
    app = 6,
    other = 7,
};

inline constexpr std::size_t kCategoryCount = 8;

// The names in index order; the order is part of the protocol with the page.
inline constexpr std::array<std::string_view, kCategoryCount> kCategoryNames = {
    "video", "audio", "image", "document", "developer", "archive", "app", "other"};

constexpr std::string_view category_name(FileCategory c) {
    return kCategoryNames[static_cast<std::size_t>(c)];
}
constexpr std::size_t category_index(FileCategory c) {
    return static_cast<std::size_t>(c);
}

// By the last extension, compared after ASCII lower-casing; `other` when nothing matches.
FileCategory category_of_name(std::string_view name);

}  // namespace quillbay
