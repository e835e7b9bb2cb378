// The known-folder service, asked for the current user's folders.

#include "core/platform/win32/known_folder.hpp"

#include <memory>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

struct CoTaskMemDeleter {
    void operator()(wchar_t* p) const { CoTaskMemFree(p); }
};

}  // namespace

std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &path);
    // The service may hand a buffer back even when it fails; it is released either way.
    std::unique_ptr<wchar_t, CoTaskMemDeleter> owner(path);
    if (FAILED(hr) || path == nullptr || path[0] == L'\0') return std::nullopt;
    return win32::to_utf8(std::wstring_view(path, static_cast<std::size_t>(lstrlenW(path))));
}

}  // namespace quillbay::platform
