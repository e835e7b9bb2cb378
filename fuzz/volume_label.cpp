// The label of a disk, from udev's link names: whoever formatted the disk chose the label.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/linux/volume_label.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(fuzz::as_text(data, size));
    const std::vector<platform::LabelLink> links = {
        {"other", 7, std::nullopt},
        {name, 8, std::string("/dev/sda1")},
    };
    if (auto label = platform::label_among(links, 8, std::nullopt)) {
        fuzz::require(!label->empty(), "a label is never empty");
        fuzz::require(label->size() <= name.size(), "decoding a label never lengthens it");
    }
    return 0;
}
