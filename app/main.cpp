// Quillbay's entry. The command line door runs here; the window and the loopback bridge live in
// a module loaded only when one of them opens, so a `quillbay call` starts in a few
// milliseconds instead of loading the whole GUI stack first.

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.hpp"
#include "app/usage.hpp"

#ifdef _WIN32
// On Windows the doors are linked into the program: there is no GUI stack to keep out of a
// `quillbay call`.
extern "C" int quillbay_desktop_main(int argc, char** argv);

namespace {

int run_desktop(int argc, char** argv) {
    return quillbay_desktop_main(argc, argv);
}

}  // namespace
#else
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
#endif

#ifdef _WIN32
// The rest of the program reads UTF-8 everywhere; Windows hands the arguments over as UTF-16.
static int quillbay_main(int argc, char** argv);

int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, arg.data(), size, nullptr, nullptr);
        arg.resize(arg.size() - 1);
        args.push_back(std::move(arg));
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return quillbay_main(argc, argv.data());
}

static int quillbay_main(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
    using namespace quillbay;
    if (argc < 2) return run_desktop(argc, argv);
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        print_help(std::cout);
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
