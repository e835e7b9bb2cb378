// The Windows path rules: any path the page or a registry value names. Separators come out
// single and backward, making a call path twice changes nothing, the UTF-16 length that decides
// on the long form is exact, and the root and last component are pieces of the path itself.

#include <string>
#include <string_view>

#include "core/bridge/json_writer.hpp"
#include "core/paths/windows_path.hpp"
#include "core/text/utf16.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path = fuzz::as_text(data, size);
    const auto kind = windows_path_kind(path);

    const std::string separated = windows_separators(path);
    fuzz::require(separated.find('/') == std::string::npos, "no forward slash is left");
    if (kind != WindowsPathKind::device)
        fuzz::require(separated.find("\\\\", 1) == std::string::npos,
                      "separators are single but for a UNC path's leading pair");

    const std::string call = windows_call_path(path);
    fuzz::require(windows_call_path(call) == call, "a call path is its own call path");
    (void)windows_plain_path(path);
    (void)windows_plain_path(call);

    fuzz::require(windows_root_length(path) <= path.size(), "a root lies within its path");
    if (to_valid_utf8(path) == path) {
        std::size_t units = 0;
        for (char32_t c : utf8_code_points(path)) units += c < 0x10000 ? 1 : 2;
        fuzz::require(utf16_length(path) == units, "UTF-16 length of valid text is exact");
    }

    const std::string_view last = windows_last_component(path);
    fuzz::require(last.empty() || (last.data() >= path.data() &&
                                   last.data() + last.size() <= path.data() + path.size()),
                  "the last component is a piece of the path");
    fuzz::require(
        last.find_first_of("\\/") == std::string_view::npos && last != "." && last != "..",
        "the last component is one name");
    return 0;
}
