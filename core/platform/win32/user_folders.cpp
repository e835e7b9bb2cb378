// Windows user folders: Downloads, Desktop, Documents, Videos and Pictures as the known-folder
// service names them (wherever the user moved them), and for the trash this user's folder in
// the Recycle Bin of the profile's drive ("C:\$Recycle.Bin\{SID}"), where the system keeps what
// this user deletes from that drive.

#include "core/platform/user_folders.hpp"

// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <memory>
#include <vector>

#include "core/platform/win32/known_folder.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// True when a folder (or a link to one) is there: the link is followed, as the places list
// opens what it points at.
bool is_folder(const std::string& path) {
    OwnedHandle h(CreateFileW(win32::to_wide(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (h.get() == INVALID_HANDLE_VALUE) {
        h.release();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(h.get(), &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<UserFolder> folder(std::optional<std::string> path) {
    if (!path) return std::nullopt;
    const bool exists = is_folder(*path);
    return UserFolder{std::move(*path), exists};
}

// This user's security identifier in its text form ("S-1-5-21-…").
std::optional<std::string> user_sid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
    OwnedHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(raw, TokenUser, buffer.data(), size, &size)) return std::nullopt;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(user->User.Sid, &text)) return std::nullopt;
    std::unique_ptr<wchar_t, decltype(&LocalFree)> owner(text, &LocalFree);
    return win32::to_utf8(text);
}

// "{drive}\$Recycle.Bin\{SID}" for the drive the profile lies on; nothing for a profile that is
// not on a lettered drive.
std::optional<std::string> recycle_bin(const std::optional<std::string>& profile) {
    if (!profile || profile->size() < 2 || (*profile)[1] != ':') return std::nullopt;
    auto sid = user_sid();
    if (!sid) return std::nullopt;
    return profile->substr(0, 2) + "\\$Recycle.Bin\\" + *sid;
}

}  // namespace

UserFolders user_folders() {
    UserFolders out;
    out.downloads = folder(known_folder(FOLDERID_Downloads));
    out.desktop = folder(known_folder(FOLDERID_Desktop));
    out.documents = folder(known_folder(FOLDERID_Documents));
    out.videos = folder(known_folder(FOLDERID_Videos));
    out.pictures = folder(known_folder(FOLDERID_Pictures));
    out.trash = folder(recycle_bin(known_folder(FOLDERID_Profile)));
    return out;
}

}  // namespace quillbay::platform
