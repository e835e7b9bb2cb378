#include "core/paths/verbatim_path.hpp"

namespace quillbay {
namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string without_verbatim_prefix(std::string_view path) {
    constexpr std::string_view kVerbatim = "\\\\?\\";
    if (!path.starts_with(kVerbatim)) return std::string(path);
    std::string_view rest = path.substr(kVerbatim.size());
    if (rest.size() >= 4 && rest.substr(0, 3) == "UNC" && rest[3] == '\\')
        return "\\\\" + std::string(rest.substr(4));
    // A drive letter and its colon; "\\?\Volume{...}" names a volume with no drive and stays.
    if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':') return std::string(rest);
    return std::string(path);
}

}  // namespace quillbay
