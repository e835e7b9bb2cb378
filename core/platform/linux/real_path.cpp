// Linux real paths: the C library resolves every link on the way, as the system does.

#include "core/platform/real_path.hpp"

#include <cstdlib>
#include <memory>

#include "core/paths/names_nothing.hpp"

namespace quillbay::platform {

std::optional<std::string> real_path(const std::string& path) {
    if (names_nothing(path)) return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

}  // namespace quillbay::platform
