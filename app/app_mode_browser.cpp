/*
 * Chooses the browser program, its user data folder and its arguments as plain text work; whatever
 * must be asked of the system comes in through the caller's callbacks. A list such as
 * browser_candidates returns is what pick_browser filters, and the chosen program and folder end
 * up in app_window_arguments. The functions share no state, and a missing choice is an empty
 * optional rather than an error.
 */
#include "app/app_mode_browser.hpp"

namespace quillbay {
namespace {

constexpr int kProfileFolders = 8;

// Adds a backslash only where the folder does not already end in either slash, so "C:\" and "x"
// give "C:\x". An empty folder gives `rest` alone, which is a relative path.
std::string joined(std::string_view folder, std::string_view rest) {
    std::string out(folder);
    if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
    out += rest;
    return out;
}

}  // namespace

std::string unquoted_program_path(std::string_view value) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    // Blanks are trimmed first so that the quotes are at the ends. A lone quote is both front and
    // back, hence the size check; it is kept as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool is_absolute_windows_path(std::string_view path) {
    auto slash = [](char c) { return c == '\\' || c == '/'; };
    // "C:\x" passes, but "C:x" does not: without the slash it is relative to the current folder of
    // that drive.
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && slash(path[2]);
    // The third character must not be a slash: "\\server" passes and "\\\x" does not.
    const bool unc = path.size() >= 3 && slash(path[0]) && slash(path[1]) && !slash(path[2]);
    return drive || unc;
}

std::vector<std::string> browser_candidates(const BrowserPlaces& places) {
    std::vector<std::string> out;
    for (const auto& value : places.app_paths) {
        std::string path = unquoted_program_path(value);
        if (!path.empty()) out.push_back(std::move(path));
    }
    // Refers to the strings in `places` without copying them, so it must not outlive this call.
    struct Install {
        const std::string& folder;
        const char* program;
    };
    const char* edge = "Microsoft\\Edge\\Application\\msedge.exe";
    const char* chrome = "Google\\Chrome\\Application\\chrome.exe";
    // Edge is installed for the machine (under the 32-bit program folder); Chrome for the machine
    // (64- or 32-bit) or for one user.
    const Install installs[] = {
        {places.program_files_x86, edge},   {places.program_files, edge},
        {places.local_app_data, edge},      {places.program_files, chrome},
        {places.program_files_x86, chrome}, {places.local_app_data, chrome},
    };
    // With an empty folder the joined path would be relative, so the place is skipped.
    for (const auto& install : installs)
        if (!install.folder.empty()) out.push_back(joined(install.folder, install.program));
    return out;
}

std::optional<std::string> pick_browser(const std::vector<std::string>& candidates,
                                        const std::function<bool(const std::string&)>& is_program) {
    // The form of the path is tested first, so `is_program` is never asked about a relative path.
    for (const auto& candidate : candidates)
        if (is_absolute_windows_path(candidate) && is_program(candidate)) return candidate;
    return std::nullopt;
}

std::optional<std::string> pick_profile_folder(
    std::string_view base, const std::function<bool(const std::string&)>& in_use) {
    if (!is_absolute_windows_path(base)) return std::nullopt;
    // The first folder has no number. If the first two are in use, the third try gives "Browser
    // window 3"; after kProfileFolders tries the answer is nothing.
    for (int i = 1; i <= kProfileFolders; ++i) {
        std::string folder = joined(
            base, i == 1 ? std::string("Browser window") : "Browser window " + std::to_string(i));
        if (!in_use(folder)) return folder;
    }
    return std::nullopt;
}

// Each element is one whole argument with no quoting added, so the blank in a folder such as
// "Browser window" must still be protected if these are joined into one command line.
std::vector<std::string> app_window_arguments(const std::string& browser, const std::string& url,
                                              const std::string& profile_folder,
                                              const WindowConfig& window) {
    // The title is the page's own; a browser has no flag for a window's smallest size.
    return {browser,
            "--app=" + url,
            "--user-data-dir=" + profile_folder,
            "--window-size=" + std::to_string(window.width) + "," + std::to_string(window.height),
            "--no-first-run",
            "--no-default-browser-check"};
}

}  // namespace quillbay
