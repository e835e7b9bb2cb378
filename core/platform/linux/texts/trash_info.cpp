#include "core/platform/linux/texts/trash_info.hpp"

#include <array>
#include <cstdio>

namespace quillbay::platform {
namespace {

bool kept_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// The first `n` bytes of `text`, or fewer so no UTF-8 sequence is cut in two.
std::string_view cut_to(std::string_view text, std::size_t n) {
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

}  // namespace

std::string escaped_trash_path(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (kept_as_is(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string trash_info_text(std::string_view original_path, const std::tm& deleted) {
    std::array<char, 80> date{};
    std::snprintf(date.data(), date.size(), "%04d-%02d-%02dT%02d:%02d:%02d", deleted.tm_year + 1900,
                  deleted.tm_mon + 1, deleted.tm_mday, deleted.tm_hour, deleted.tm_min,
                  deleted.tm_sec);
    return "[Trash Info]\nPath=" + escaped_trash_path(original_path) +
           "\nDeletionDate=" + date.data() + "\n";
}

std::string trashed_name(std::string_view name, unsigned attempt) {
    const std::size_t room = kLongestName - kTrashInfoSuffix.size();
    if (attempt <= 1) return std::string(cut_to(name, room));
    // The count goes before the extension, so the copy still opens with the same program; a
    // leading dot starts a hidden name, not an extension.
    auto dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) dot = name.size();
    std::string_view stem = name.substr(0, dot);
    std::string_view extension = name.substr(dot);
    const std::string count = "." + std::to_string(attempt);
    if (count.size() + extension.size() > room) {
        extension = {};
        stem = name;
    }
    stem = cut_to(stem, room - count.size() - extension.size());
    return std::string(stem) + count + std::string(extension);
}

std::string path_below_top(std::string_view path, std::string_view top) {
    std::string_view rest = path.substr(top.size());
    while (rest.starts_with('/')) rest.remove_prefix(1);
    return std::string(rest);
}

}  // namespace quillbay::platform
