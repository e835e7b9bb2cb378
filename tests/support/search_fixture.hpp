#pragma once
// The search tests' shorthand: a search that must succeed, and the names it found in order.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/search_files.hpp"

namespace quillbay::testing {

inline SearchResult search(std::string_view query, const std::string& scope) {
    auto result = search_files(query, scope);
    EXPECT_TRUE(result.has_value());
    return result ? *result : SearchResult{};
}

inline std::vector<std::string> names_of(const SearchResult& r) {
    std::vector<std::string> names;
    for (const auto& h : r.hits) names.push_back(h.name);
    return names;
}

}  // namespace quillbay::testing
