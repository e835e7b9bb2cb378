#pragma once
// Comparing paths component by component, with the platform's separators.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay {

// The components of a path, empty ones and "." left out.
std::vector<std::string_view> path_components(std::string_view path);

// True when both paths name the same components (letter case significant).
bool same_path(std::string_view a, std::string_view b);

// True when `path` lies below `folder` and is not `folder` itself (letter case significant).
bool lies_strictly_below(std::string_view path, std::string_view folder);

// The first component of `path` below `folder`, when `path` lies strictly below it.
std::optional<std::string> first_component_below(std::string_view path, std::string_view folder);

}  // namespace quillbay
