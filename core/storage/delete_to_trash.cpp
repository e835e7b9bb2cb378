#include "core/storage/delete_to_trash.hpp"

#include "core/platform/trash.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {

std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths) {
    std::uint64_t total = 0;
    for (const auto& path : paths) {
        // Measured first: once moved, the item is no longer there to count.
        std::uint64_t size = measure_path(path).size;
        auto moved = platform::move_to_trash(path);
        if (!moved) return std::unexpected("Failed to trash " + path + ": " + moved.error());
        total += size;
    }
    return total;
}

}  // namespace quillbay
