// A package's file list: whatever paths the package ships. Only desktop files directly in the
// menu folder may come out, since the catalogue opens each one.

#include <string_view>

#include "core/platform/linux/texts/dpkg_status.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kFolder = "/usr/share/applications/";
    for (const auto& file : platform::desktop_files_in_list(fuzz::as_text(data, size), kFolder)) {
        const std::string_view name =
            std::string_view(file).substr(file.starts_with(kFolder) ? kFolder.size() : 0);
        fuzz::require(file.starts_with(kFolder), "a listed desktop file is in the menu folder");
        fuzz::require(name.find('/') == std::string_view::npos && name.find('\n') == name.npos,
                      "a listed desktop file is directly in the menu folder");
        fuzz::require(name.ends_with(".desktop"), "a listed file is a desktop file");
    }
    return 0;
}
