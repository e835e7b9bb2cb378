// Placeholder until the Windows doors are built.
#include <iostream>

extern "C" int quillbay_desktop_main(int, char**) {
    std::cerr << "quillbay: the window and loopback doors are not built for Windows yet\n";
    return 1;
}
