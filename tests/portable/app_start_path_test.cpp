// The folder from the command line, as it is added to the page's address.

#include <string>

#include <gtest/gtest.h>

#include "app/start_path.hpp"

namespace quillbay {
namespace {

TEST(StartPath, JoinsTheAddressFragmentPercentEncoded) {
    struct Case {
        std::string base, path, expected;
    };
    const Case cases[] = {
        {"quillbay://app/", "", "quillbay://app/"},
        {"quillbay://app/", "/home/a", "quillbay://app/#path=/home/a"},
        {"http://127.0.0.1:5/#token=ab", "/srv/x", "http://127.0.0.1:5/#token=ab&path=/srv/x"},
        // Characters that would end the value or the fragment, spaces, and UTF-8 bytes.
        {"q:/", "/a b&c#d%e+f=g", "q:/#path=/a%20b%26c%23d%25e%2Bf%3Dg"},
        {"q:/", "/été", "q:/#path=/%C3%A9t%C3%A9"},
        {"q:/", "/keep-._~", "q:/#path=/keep-._~"},
        // Bytes that are not UTF-8 stay bytes; the page refuses them rather than scan another path.
        {"q:/", std::string("/x\xff"), "q:/#path=/x%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_start_path(c.base, c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace quillbay
