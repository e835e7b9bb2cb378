#pragma once
// Readers of the kernel's texts that say what a process holds: the files in /proc/PID/maps and
// the bound paths of /proc/net/unix.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillbay::platform::texts {

// The absolute paths of the files mapped, once each, in the order of the text. Anonymous
// mappings and pseudo-files ("[heap]", "[stack]") are none.
std::vector<std::string> mapped_files(std::string_view maps);

// Each listed socket's inode with the file-system path it is bound to; sockets without a path,
// or with an abstract one, are left out.
std::vector<std::pair<std::uint64_t, std::string>> unix_socket_paths(std::string_view text);

// The inode of a descriptor link's text "socket:[12345]"; 0 when it names no socket.
std::uint64_t socket_inode(std::string_view link);

// True when `path` is `folder` or lies inside it, component by component. A link's text naming
// a file that was deleted ("…/x (deleted)") still lies in its folder.
bool path_at_or_inside(std::string_view path, std::string_view folder);

}  // namespace quillbay::platform::texts
