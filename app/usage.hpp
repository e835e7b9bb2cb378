/*
 * Supplies the text the program prints about its own command line, and the function that turns an
 * unreadable command line into that text plus an exit status. Both texts are picked at compile
 * time by _WIN32, so a binary carries its own platform's wording alone. usage_error prints the
 * specific complaint first and kUsage below it; kSearchScopeNote is not part of its output.
 */
#pragma once

#include <iostream>
#include <string_view>

namespace quillbay {

// The adjacent literals join into one string. The #ifdef swaps just the lines for the bare
// `quillbay [PATH]` form, so the other commands are edited once, below the #endif.
inline constexpr std::string_view kUsage =
#ifdef _WIN32
    "usage: quillbay [PATH]                 open the main window (an app window of Edge or\n"
    "                                       Chrome, else the default browser) and scan the\n"
    "                                       folder PATH if given\n"
#else
    "usage: quillbay [PATH]                 open the main window (serves on loopback when there\n"
    "                                       is no display) and scan the folder PATH if given\n"
#endif
    "       quillbay serve [--port N] [--no-open] [PATH]\n"
    "                                       serve the page and its commands on 127.0.0.1 (a free\n"
    "                                       port unless N is given), open the browser, and scan\n"
    "                                       the folder PATH if given\n"
    "       quillbay call NAME [JSON-ARGS]  run one command and print its JSON answer\n"
    "       quillbay call --list            list the commands and their arguments\n"
    "       quillbay --help | --version\n";

// What scan_directory does with an empty "path" and search_files with an empty "scope": the
// page's whole-computer scan and search.
inline constexpr std::string_view kSearchScopeNote =
#ifdef _WIN32
    "scan_directory with an empty \"path\" scans, and search_files with an empty \"scope\"\n"
    "searches the whole PC from the system drive's root (C:\\, or the drive SystemDrive names);\n"
    "the other drives are scanned or searched by giving their root (D:\\) as the path or scope.\n";
#else
    "scan_directory with an empty \"path\" scans, and search_files with an empty \"scope\"\n"
    "searches the whole computer from /, the one tree that holds every disk; both keep out of\n"
    "/proc, /sys and the other virtual file systems and do not enter mounts that are not local\n"
    "disks (network shares, tmpfs, snap images).\n";
#endif

// Reports a command line the doors cannot read, with the usage, and answers the exit status 2.
inline int usage_error(std::string_view message) {
    // Goes to stderr, which keeps stdout free for answers. kUsage brings its own final newline.
    std::cerr << "quillbay: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace quillbay
