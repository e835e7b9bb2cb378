/*
 * Picks the label link that leads to a given file system, by device number or by resolved path,
 * and decodes its name into readable text.
 */
#include "core/platform/linux/volume_label.hpp"

#include <string_view>

namespace quillbay::platform {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev names the links with unsafe bytes written as \xHH ("My\x20Disk").
std::string unescape_link_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A whole escape takes four characters, so one cut short at the end of the name is kept as
        // written.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            int hi = hex_digit(name[i + 2]);
            int lo = hex_digit(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                // "\x20" gives 2 * 16 + 0 = 32, a space; the loop's own step passes the fourth
                // character.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace

std::optional<std::string> label_among(const std::vector<LabelLink>& links, std::uint64_t device,
                                       const std::optional<std::string>& source) {
    for (const auto& link : links) {
        // `source` is tested first because two empty optionals compare equal, which would match a
        // link without a target.
        const bool same = link.block_device == device || (source && link.target == source);
        if (!same) continue;
        auto label = unescape_link_name(link.name);
        if (label.empty()) return std::nullopt;
        return label;
    }
    return std::nullopt;
}

}  // namespace quillbay::platform
