// Desktop entries: any program, or the user, may drop one into the menu folders.

#include <string>

#include "core/platform/linux/texts/desktop_entry.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entry = platform::parse_desktop_entry(fuzz::as_text(data, size));
    (void)platform::is_visible_application(entry);
    for (const std::string* line : {&entry.exec, &entry.try_exec}) {
        // The program is a piece of the line, never more.
        const std::string program = platform::exec_program(*line);
        fuzz::require(line->find(program) != std::string::npos,
                      "an Exec line's program is part of the line");
    }
    return 0;
}
