#pragma once
// The program's start, shared by both systems: each system's entry file (app/linux/entry.cpp,
// app/win32/entry.cpp) hands its arguments over as UTF-8 and says how the doors open.

namespace quillbay {

// Reads the arguments and runs the command line door, or opens the window and loopback doors.
int quillbay_main(int argc, char** argv);

// Opens the window and loopback doors with the program's arguments; its exit status.
int run_desktop(int argc, char** argv);

}  // namespace quillbay
