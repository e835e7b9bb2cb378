#pragma once
// Asking another program a question: it runs without a shell, its output goes to an anonymous
// file rather than a pipe (so nothing ever waits on a pipe it or its children hold open), and it
// gets a fixed time before it and its process group are stopped.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

// What the program (found on PATH when `argv[0]` names no folder) wrote on its standard output,
// at most `max_bytes` of it; nothing when it could not start, ended with a failure, or was still
// running after `timeout`.
std::optional<std::string> program_output(const std::vector<std::string>& argv,
                                          std::chrono::milliseconds timeout, std::size_t max_bytes);

}  // namespace quillbay::platform
