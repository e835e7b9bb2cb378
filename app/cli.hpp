#pragma once

namespace quillbay {

// `quillbay call NAME [JSON-ARGS]`: 0 with the answer on stdout, 1 with the error on stderr,
// 2 for a usage error.
int run_call_command(int argc, char** argv);

}  // namespace quillbay
