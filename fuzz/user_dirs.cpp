// The desktop's user folders file. Every folder read from it is absolute, with or without a home
// to put in for $HOME, and carries no trailing slash (the user folders are compared by text).

#include <optional>
#include <string>

#include "core/platform/linux/texts/user_dirs.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::string_view home : {"/home/anna", ""}) {
        const auto dirs = platform::parse_user_dirs(fuzz::as_text(data, size), home);
        for (const auto* dir :
             {&dirs.desktop, &dirs.download, &dirs.documents, &dirs.videos, &dirs.pictures}) {
            if (!*dir) continue;
            const std::string& path = **dir;
            fuzz::require(path.starts_with('/'), "a user folder is absolute");
            fuzz::require(path == "/" || !path.ends_with('/'), "a user folder has no trailing /");
        }
    }
    return 0;
}
