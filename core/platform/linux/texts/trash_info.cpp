/*
 * Writes and reads the trash's restore records and folder size lines, and chooses the names items
 * take there. Both texts carry names in the same "%XX" form, so the escaping and the decoding must
 * stay in step. Since blanks, newlines and "%" are escaped on writing, a name cannot break the
 * line or field it stands in. On reading, a bad path makes the whole record answer nothing, while
 * a bad size line only drops itself.
 */
#include "core/platform/linux/texts/trash_info.hpp"

#include <array>
#include <charconv>
#include <cstdio>

namespace quillbay::platform {
namespace {

bool kept_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// The first `n` bytes of `text`, or fewer so no UTF-8 sequence is cut in two.
std::string_view cut_to(std::string_view text, std::size_t n) {
    // This also keeps text[n] in range below. Bytes of the form 10xxxxxx continue a character, so
    // the cut moves back to before its first byte: "aé" is 3 bytes, and cut to 2 it becomes "a".
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the "%", so a text ending in "%4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the letter "A".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string_view without_cr(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

std::string escaped_trash_path(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        // A plain char may be signed, and a byte from 0x80 up would then give a negative index
        // into kHex. "é" becomes "%C3%A9".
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
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 are written as "2024-03".
    std::snprintf(date.data(), date.size(), "%04d-%02d-%02dT%02d:%02d:%02d", deleted.tm_year + 1900,
                  deleted.tm_mon + 1, deleted.tm_mday, deleted.tm_hour, deleted.tm_min,
                  deleted.tm_sec);
    return "[Trash Info]\nPath=" + escaped_trash_path(original_path) +
           "\nDeletionDate=" + date.data() + "\n";
}

std::string trashed_name(std::string_view name, unsigned attempt) {
    // 255 - 10 leaves 245 bytes for the item's name.
    const std::size_t room = kLongestName - kTrashInfoSuffix.size();
    if (attempt <= 1) return std::string(cut_to(name, room));
    // The count goes before the extension, so the copy still opens with the same program; a
    // leading dot starts a hidden name, not an extension.
    auto dot = name.rfind('.');
    // An empty extension results here, so ".bashrc" becomes ".bashrc.2", while "a.tar.gz" becomes
    // "a.tar.2.gz".
    if (dot == 0 || dot == std::string_view::npos) dot = name.size();
    std::string_view stem = name.substr(0, dot);
    std::string_view extension = name.substr(dot);
    const std::string count = "." + std::to_string(attempt);
    // An extension too long to keep is treated as part of the stem and cut with it. Without this
    // the unsigned subtraction below could wrap round.
    if (count.size() + extension.size() > room) {
        extension = {};
        stem = name;
    }
    // Only the stem gives way: with ".2" and ".jpg" it may take 245 - 2 - 4 = 239 bytes.
    stem = cut_to(stem, room - count.size() - extension.size());
    return std::string(stem) + count + std::string(extension);
}

std::optional<std::string> trash_info_path(std::string_view record) {
    bool in_group = false;
    while (!record.empty()) {
        auto end = record.find('\n');
        std::string_view line = without_cr(record.substr(0, end));
        // The record moves on before the line is judged, so each `continue` below still makes
        // progress.
        record = end == std::string_view::npos ? std::string_view{} : record.substr(end + 1);
        if (line.starts_with('[')) {
            // Every heading sets this anew, so a "Path" key under another group is not taken.
            in_group = line == "[Trash Info]";
            continue;
        }
        if (!in_group || !line.starts_with("Path=")) continue;
        auto path = unescaped(line.substr(5));
        // The first "Path" line in the group decides. An encoded "%00" is refused because a NUL
        // would end the path early in C calls.
        if (!path || path->empty() || path->find('\0') != std::string::npos) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

std::vector<DirectorySizeLine> read_directory_sizes(std::string_view text) {
    std::vector<DirectorySizeLine> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = without_cr(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        DirectorySizeLine out;
        const char* p = line.data();
        const char* last = line.data() + line.size();
        auto size = std::from_chars(p, last, out.size);
        // The pointer is compared with `last` before it is read, since a line may end right after
        // the number.
        if (size.ec != std::errc() || size.ptr == last || *size.ptr != ' ') continue;
        auto modified = std::from_chars(size.ptr + 1, last, out.record_modified);
        if (modified.ec != std::errc() || modified.ptr == last || *modified.ptr != ' ') continue;
        auto name = unescaped(std::string_view(modified.ptr + 1, last));
        // The test follows the decoding, so a slash written as "%2F" is caught as well; the name
        // must be a single entry.
        if (!name || name->empty() || name->find('/') != std::string::npos) continue;
        out.name = std::move(*name);
        lines.push_back(std::move(out));
    }
    return lines;
}

std::string directory_sizes_text(const std::vector<DirectorySizeLine>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += std::to_string(line.size) + " " + std::to_string(line.record_modified) + " " +
               escaped_trash_path(line.name) + "\n";
    return out;
}

std::string path_below_top(std::string_view path, std::string_view top) {
    // Only the length of `top` is used, not its text, so the caller must ensure that `path` lies
    // below it: "/mnt/usb/a/b" with "/mnt/usb" gives "a/b".
    std::string_view rest = path.substr(top.size());
    while (rest.starts_with('/')) rest.remove_prefix(1);
    return std::string(rest);
}

}  // namespace quillbay::platform
