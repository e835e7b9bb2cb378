#pragma once
// Environments known by what they hold rather than by their name, the same on every platform:
// Python writes pyvenv.cfg at the top of every virtual environment, whatever it was called, and
// conda keeps conda-meta/history in each environment it made.

#include "core/devjunk/junk_rules.hpp"

namespace quillbay {

// Python's own pyvenv.cfg is a few lines; a longer one is no environment's.
inline constexpr std::uint64_t kMostPyvenvCfgBytes = 64 * 1024;

inline constexpr ProjectRule kPythonEnvironmentRule{
    "",   "Python virtualenv", "Virtual environment. Restored by pip install.",      std::nullopt,
    true, std::nullopt,        small_file_marker("pyvenv.cfg", kMostPyvenvCfgBytes),
};

// Only in the folders conda makes named environments in: its own installation holds the same
// history file and is no environment to throw away.
inline constexpr ProjectRule kCondaEnvironmentRule{
    "",
    "Conda environment",
    "A conda environment with its own Python and packages. Made again by conda env create.",
    std::nullopt,
    true,
    std::nullopt,
    file_marker("conda-meta/history"),
    {"miniconda3/envs", "anaconda3/envs", ".conda/envs"},
};

}  // namespace quillbay
