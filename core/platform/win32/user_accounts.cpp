// Account names of the owners the process readers numbered.

#include "core/platform/user_accounts.hpp"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/platform/win32/account_ids.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace win32 {
namespace {

struct AccountTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::string> sids;  // by number − 1
};

AccountTable& table() {
    static AccountTable accounts;
    return accounts;
}

}  // namespace

std::uint32_t account_id(PSID sid) {
    const auto* bytes = static_cast<const char*>(sid);
    std::string key(bytes, ::GetLengthSid(sid));
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto [it, added] = t.ids.emplace(std::move(key), static_cast<std::uint32_t>(t.sids.size() + 1));
    if (added) t.sids.push_back(it->first);
    return it->second;
}

std::optional<std::string> account_sid(std::uint32_t id) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (id == 0 || id > t.sids.size()) return std::nullopt;
    return t.sids[id - 1];
}

}  // namespace win32

std::optional<std::string> user_name(std::uint32_t uid) {
    auto sid = win32::account_sid(uid);
    if (!sid || !::IsValidSid(sid->data())) return std::nullopt;
    std::wstring name(256, L'\0'), domain(256, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto name_size = static_cast<DWORD>(name.size());
        auto domain_size = static_cast<DWORD>(domain.size());
        SID_NAME_USE use{};
        if (::LookupAccountSidW(nullptr, sid->data(), name.data(), &name_size, domain.data(),
                                &domain_size, &use)) {
            auto text =
                win32::to_utf8(std::wstring_view(name.data(), ::wcsnlen(name.data(), name.size())));
            if (text.empty()) return std::nullopt;
            return text;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        // The sizes now say what the names need.
        name.assign(std::max<std::size_t>(name_size, name.size()) + 1, L'\0');
        domain.assign(std::max<std::size_t>(domain_size, domain.size()) + 1, L'\0');
    }
    return std::nullopt;
}

}  // namespace quillbay::platform
