/*
 * Splits a path into views of its components and answers the other questions on those lists, so
 * doubled, leading or trailing separators and "." change nothing, while ".." stays an ordinary
 * component. The views point into the caller's text, which must outlive them.
 */
#include "core/apps/path_components.hpp"

#include <algorithm>

#include "core/platform/resolved_path.hpp"

namespace quillbay {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The index runs one past the last character, so the end closes the final component as a
    // separator would.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || platform::is_path_separator(path[i])) {
            std::string_view part = path.substr(start, i - start);
            if (!part.empty() && part != ".") parts.push_back(part);
            start = i + 1;
        }
    }
    return parts;
}

bool same_path(std::string_view a, std::string_view b) {
    return path_components(a) == path_components(b);
}

namespace {

// How many of `path`'s components lie below `folder`, or nothing when it does not lie in it.
std::optional<std::size_t> depth_below(const std::vector<std::string_view>& path,
                                       const std::vector<std::string_view>& folder) {
    // std::equal reads folder.size() elements of `path`, so a shorter path must leave first.
    if (path.size() < folder.size()) return std::nullopt;
    if (!std::equal(folder.begin(), folder.end(), path.begin())) return std::nullopt;
    return path.size() - folder.size();
}

}  // namespace

bool lies_strictly_below(std::string_view path, std::string_view folder) {
    auto d = depth_below(path_components(path), path_components(folder));
    return d && *d > 0;
}

std::optional<std::string> first_component_below(std::string_view path, std::string_view folder) {
    auto p = path_components(path);
    auto f = path_components(folder);
    auto d = depth_below(p, f);
    if (!d || *d == 0) return std::nullopt;
    // A depth above 0 means this index exists: "/opt/foo/bin" below "/opt" gives p[1], "foo".
    return std::string(p[f.size()]);
}

}  // namespace quillbay
