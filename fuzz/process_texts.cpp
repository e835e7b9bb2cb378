// A process's stat, status and io texts. The name inside the stat line is whatever the process
// calls itself, parentheses and blanks included.

#include "core/platform/linux/texts/process_texts.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;
using namespace quillbay::platform::texts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::as_text(data, size);
    if (auto stat = parse_process_stat(text))
        fuzz::require(text.find("(" + stat->name + ")") != std::string_view::npos,
                      "a process's name is the text inside its parentheses");
    (void)parse_process_status(text);
    (void)parse_process_io(text);
    return 0;
}
