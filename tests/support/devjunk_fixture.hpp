#pragma once
// The developer-files scan as the tests run it: over a fixture home, with the Linux tables unless
// a test names others.

#include <string>

#include <gtest/gtest.h>

#include "core/devjunk/junk_rules.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay::testing {

// A project folder holding one byte, so the measure keeps it.
inline void project_file(const TempTree& t, const std::string& rel) {
    t.file(rel + "/f", 1);
}

inline JunkScanResult scan(const TempTree& home, const std::string& root = "",
                           const JunkRuleTables& tables = linux_junk_rules()) {
    auto result = scan_developer_junk(root, home.root(), tables);
    EXPECT_TRUE(result.has_value());
    return result ? *result : JunkScanResult{};
}

}  // namespace quillbay::testing
