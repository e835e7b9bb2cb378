// Command lines the program starts other programs with (the browser window, taskkill): their
// arguments hold paths and addresses that come from outside. Whatever they hold, the started
// program reads back exactly the arguments given, never one more; what cannot travel is refused.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "core/platform/portable/windows_command_line.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/windows_argv.hpp"

using namespace quillbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> argv;
    while (input.remaining_bytes() > 0 && argv.size() < 8)
        argv.push_back(input.ConsumeRandomLengthString(256));

    const auto line = windows_command_line(argv);
    if (!line) {
        bool refusable = argv.empty() || argv[0].empty() || argv[0].find('"') != std::string::npos;
        for (const auto& arg : argv) refusable = refusable || arg.find('\0') != std::string::npos;
        fuzz::require(refusable, "only what cannot travel is refused");
        return 0;
    }
    fuzz::require(fuzz::windows_argv(*line) == argv, "the program reads back its arguments");
    return 0;
}
