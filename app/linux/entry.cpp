// The program's start on Linux: the window and the loopback bridge live in a module loaded only
// when one of them opens.

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "app/entry.hpp"

namespace quillbay {

namespace {

constexpr const char* kModuleName = "libquillbay-desktop.so";

// The module sits next to the program in the build folder, and in QUILLBAY_MODULE_DIR (relative
// to the program's folder) once installed. Both are found from the program's own place, so an
// installed tree still works after it is moved elsewhere.
std::string desktop_module_path() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(".");
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    std::string beside = dir + "/" + kModuleName;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return dir + "/" QUILLBAY_MODULE_DIR "/" + kModuleName;
}

}  // namespace

int run_desktop(int argc, char** argv) {
    const std::string path = desktop_module_path();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "quillbay: cannot load the window and loopback doors: " << ::dlerror() << "\n";
        return 1;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(::dlsym(module, "quillbay_desktop_main"));
    if (!entry) {
        std::cerr << "quillbay: " << path << " has no entry point\n";
        return 1;
    }
    return entry(argc, argv);
}

}  // namespace quillbay

int main(int argc, char** argv) {
    return quillbay::quillbay_main(argc, argv);
}
