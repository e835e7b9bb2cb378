// Linux home folder: $HOME when it is an absolute path, else the account's entry in the
// password database.

#include "core/platform/home_folder.hpp"

#include "core/platform/environment.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quillbay::platform {
namespace {

std::optional<std::string> account_home() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || found == nullptr || entry.pw_dir == nullptr || entry.pw_dir[0] != '/')
            return std::nullopt;
        return std::string(entry.pw_dir);
    }
}

}  // namespace

std::optional<std::string> home_folder() {
    // A relative $HOME would name a different folder from every working directory.
    if (auto home = environment_variable("HOME"); home && home->starts_with('/')) return home;
    return account_home();
}

}  // namespace quillbay::platform
