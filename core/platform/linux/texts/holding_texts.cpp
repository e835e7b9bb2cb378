/*
 * Extracts file paths and socket inodes from kernel tables and link texts. Both table readers walk
 * the lines with each_line, find the path column with after_fields and take the rest of the line,
 * so blanks inside a path survive. socket_inode reads the same number that unix_socket_paths pairs
 * with a path, which lets a descriptor be matched to its socket's path.
 */
#include "core/platform/linux/texts/holding_texts.hpp"

#include <algorithm>
#include <charconv>

namespace quillbay::platform::texts {
namespace {

// Skips `count` blank-separated fields and the blanks after them; npos when the line is short.
std::size_t after_fields(std::string_view line, int count) {
    std::size_t i = 0;
    for (int f = 0; f < count; ++f) {
        while (i < line.size() && line[i] == ' ') ++i;
        // Only a missing field gives npos. For "a b", a count of 2 returns 3, the line's size, and
        // a count of 3 returns npos, so callers test for both before indexing.
        if (i == line.size()) return std::string_view::npos;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    return i;
}

// A final line feed adds no empty line: "a\nb\n" is visited as "a" and "b".
template <class Visit>
void each_line(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        auto end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The index counts from 0, and a missing field comes back empty, which the number parsing then
// rejects.
std::string_view field(std::string_view line, int index) {
    auto start = index == 0 ? after_fields(line, 0) : after_fields(line, index);
    if (start == std::string_view::npos || start >= line.size()) return {};
    auto end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
}

}  // namespace

std::vector<std::string> mapped_files(std::string_view maps) {
    std::vector<std::string> out;
    each_line(maps, [&](std::string_view line) {
        // Address range, permissions, offset, device and inode come before the path.
        auto at = after_fields(line, 5);
        if (at == std::string_view::npos || at >= line.size() || line[at] != '/') return;
        std::string path(line.substr(at));
        // A library is usually mapped in several segments, so its path repeats; the search keeps
        // the first place of each.
        if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
    });
    return out;
}

std::vector<std::pair<std::uint64_t, std::string>> unix_socket_paths(std::string_view text) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    each_line(text, [&](std::string_view line) {
        // The inode is the seventh column and the path the eighth.
        auto inode_text = field(line, 6);
        std::uint64_t inode = 0;
        auto [end, ec] =
            std::from_chars(inode_text.data(), inode_text.data() + inode_text.size(), inode);
        if (ec != std::errc() || end != inode_text.data() + inode_text.size() || inode == 0)
            return;  // the heading, or a line cut short
        auto at = after_fields(line, 7);
        // Abstract names are printed with a leading "@", so the slash test drops them.
        if (at == std::string_view::npos || at >= line.size() || line[at] != '/') return;
        out.emplace_back(inode, std::string(line.substr(at)));
    });
    return out;
}

std::uint64_t socket_inode(std::string_view link) {
    constexpr std::string_view head = "socket:[";
    if (!link.starts_with(head) || !link.ends_with(']')) return 0;
    // "socket:[12345]" has 14 characters: less 8 for the head and 1 for the bracket, 5 digits
    // remain.
    auto digits = link.substr(head.size(), link.size() - head.size() - 1);
    std::uint64_t inode = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), inode);
    return ec == std::errc() && end == digits.data() + digits.size() ? inode : 0;
}

bool path_at_or_inside(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (folder.empty() || !path.starts_with(folder)) return false;
    // Equal lengths must return here, before the next line indexes past the prefix. For the root,
    // a leading slash is enough. "/a/bc" passes the prefix test for "/a/b" but fails on the "c".
    if (path.size() == folder.size() || folder == "/") return true;
    if (path[folder.size()] == '/') return true;
    // The kernel's mark on a deleted file's name.
    return path.substr(folder.size()) == " (deleted)";
}

}  // namespace quillbay::platform::texts
