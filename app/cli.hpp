#pragma once

#include <ostream>

namespace quillbay {

// `quillbay call NAME [JSON-ARGS]`: 0 with the answer on stdout, 1 with the error on stderr,
// 2 for a usage error. `quillbay call --list` prints every command with its arguments, one a
// line; `quillbay call` alone prints them too, after the usage, as a usage error.
int run_call_command(int argc, char** argv);

// `quillbay --help`: the usage, every command with its arguments, and what an empty search scope
// means here.
void print_help(std::ostream& out);

}  // namespace quillbay
