#include "core/platform/entry_access.hpp"

#include <windows.h>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {

// Windows keeps no one owner that decides the way Linux does: the right to move an entry is
// the right to open it for deletion, which the system grants or refuses by its access lists
// (a program under Program Files without administrator rights is refused).
EntryAccess entry_access(const ReachedItem& item) {
    EntryAccess out;
    out.owned = true;
    HANDLE h = ::CreateFileW(win32::absolute_long_path(item.real_path).c_str(), DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                             nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        out.may_move = true;
        ::CloseHandle(h);
    } else {
        // Held open by a program that shares no deletion is still the user's to move later.
        out.may_move = ::GetLastError() != ERROR_ACCESS_DENIED;
    }
    return out;
}

}  // namespace quillbay::platform
