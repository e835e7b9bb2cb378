/*
 * Finds the login name of a numeric user id through the system's account lookup, growing the
 * buffer while the entry does not fit.
 */
#include "core/platform/user_accounts.hpp"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quillbay::platform {

std::optional<std::string> user_name(std::uint32_t uid) {
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        int rc = ::getpwuid_r(static_cast<uid_t>(uid), &entry, buf.data(), buf.size(), &found);
        // ERANGE means the buffer was too small; at 1 MiB the doubling stops and the lookup gives
        // nothing.
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        // An unknown id returns 0 with `found` left null, so both are tested.
        if (rc != 0 || !found || !found->pw_name) return std::nullopt;
        return std::string(found->pw_name);
    }
}

}  // namespace quillbay::platform
