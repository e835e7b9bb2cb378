#pragma once
// What "the whole computer" means on this platform: the folder that the whole-computer scan and
// the search with no scope start from.

#include <string>

namespace quillbay::platform {

// "/" where one tree holds every disk; the system drive's root ("C:\", after the SystemDrive
// variable) where each drive is a tree of its own.
std::string whole_computer_root();

}  // namespace quillbay::platform
