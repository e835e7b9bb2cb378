// The package manager's status file: its stanzas come from every installed package's metadata.

#include "core/platform/linux/texts/dpkg_status.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& package : platform::parse_dpkg_status(fuzz::as_text(data, size))) {
        fuzz::require(!package.name.empty(), "an installed package has a name");
        fuzz::require(package.name.find('\n') == std::string::npos,
                      "a field never runs into the next line");
    }
    return 0;
}
