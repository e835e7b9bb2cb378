#include "core/platform/portable/explorer_command.hpp"

namespace quillbay {

std::expected<std::string, std::string> explorer_select_command(std::string_view path) {
    if (path.find('"') != std::string_view::npos)
        return std::unexpected("Cannot show " + std::string(path) +
                               ": a Windows path cannot hold a double quote");
    if (path.find('\0') != std::string_view::npos)
        return std::unexpected(std::string("Cannot show a path that holds a NUL character"));
    std::string item(path);
    for (char& c : item)
        if (c == '/') c = '\\';
    // "C:\" and "\\server\share\" keep one backslash; any other item loses its trailing ones.
    while (item.size() > 1 && item.back() == '\\' && item[item.size() - 2] != ':' &&
           !(item.size() == 2 && item[0] == '\\'))
        item.pop_back();
    // Backslashes right before the closing quote would escape it: the ones kept are doubled.
    std::size_t trailing = 0;
    while (trailing < item.size() && item[item.size() - 1 - trailing] == '\\') ++trailing;
    item.append(trailing, '\\');
    return "explorer /select,\"" + item + "\"";
}

}  // namespace quillbay
