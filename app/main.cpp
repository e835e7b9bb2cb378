// Quillbay's entry. The command line door runs here; the window and the loopback bridge live in
// a module loaded only when one of them opens, so a `quillbay call` starts in a few
// milliseconds instead of loading the whole GUI stack first.

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "app/cli.hpp"
#include "app/usage.hpp"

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

}  // namespace

int main(int argc, char** argv) {
    using namespace quillbay;
    if (argc < 2) return run_desktop(argc, argv);
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (first == "--version") {
        std::cout << "quillbay " << QUILLBAY_VERSION << "\n";
        return 0;
    }
    if (first == "call") return run_call_command(argc, argv);
    if (first == "serve") return run_desktop(argc, argv);
    // Anything else that is not an option is a folder to open; "--" lets a folder start with "-".
    if (!first.starts_with('-') || first == "--") return run_desktop(argc, argv);
    std::cerr << "quillbay: unknown argument '" << first << "'\n" << kUsage;
    return 2;
}
