// Windows Recycle Bin. An item is recycled through the shell's file operation, which files it in
// the Recycle Bin of its own drive, restorable from File Explorer. Asked to recycle, the shell
// still deletes outright what the bin cannot take (a drive without a bin, an item larger than
// the bin); the operation is therefore watched, and stopped before any delete that is not a
// recycle. Where that watch is not available (a compatibility layer that lacks the interface),
// the older file operation is used with the warning it gives before such a delete requested:
// without a window to ask in, that warning ends the operation instead.

#include "core/platform/trash.hpp"

// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on

#include <atomic>

#include "core/paths/windows_path.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

using win32::error_text;
using win32::to_wide;

const char* const kLeftInPlace =
    "The Recycle Bin cannot take this item (its drive keeps no Recycle Bin, or the item is "
    "larger than the bin); it was left in place";

template <typename T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p != nullptr) p->Release();
    }
    T* operator->() const { return p; }
};

// COM for the calling thread, for as long as the move lasts. A thread that already runs COM in
// the other model keeps it; the shell's operations work from either.
struct ComScope {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ComScope() = default;
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

// Watches the file operation and stops it before any delete that would not go to the Recycle
// Bin: the shell marks the deletes it files in the bin, and carries out the others for good.
// COM interfaces have no virtual destructor: their objects end through Release, never delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class RecycleOnlySink final : public IFileOperationProgressSink {
  public:
    bool stopped_a_delete = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileOperationProgressSink)) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The sink lives on the mover's stack and outlives the operation, so counting is all.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) return S_OK;
        stopped_a_delete = true;
        return E_ABORT;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                             IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

  private:
    std::atomic<ULONG> refs_{1};
};
#pragma GCC diagnostic pop

constexpr FILEOP_FLAGS kQuietRecycle =
    FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;

enum class Outcome { moved, failed, unavailable };
struct Attempt {
    Outcome outcome;
    std::string error;
};

// The file operation interface with the watch on its deletes.
Attempt recycle_watched(const std::wstring& path) {
    ComPtr<IFileOperation> op;
    HRESULT hr = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&op.p));
    if (FAILED(hr)) return {Outcome::unavailable, {}};
    hr = op->SetOperationFlags(kQuietRecycle | FOFX_EARLYFAILURE | FOFX_RECYCLEONDELETE);
    if (hr == E_NOTIMPL) return {Outcome::unavailable, {}};
    if (FAILED(hr)) return {Outcome::failed, error_text(hr)};
    ComPtr<IShellItem> item;
    hr = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item.p));
    if (FAILED(hr)) return {Outcome::failed, error_text(hr)};
    RecycleOnlySink sink;
    DWORD cookie = 0;
    hr = op->Advise(&sink, &cookie);
    if (hr == E_NOTIMPL) return {Outcome::unavailable, {}};
    if (FAILED(hr)) return {Outcome::failed, error_text(hr)};
    hr = op->DeleteItem(item.p, nullptr);
    if (SUCCEEDED(hr)) hr = op->PerformOperations();
    op->Unadvise(cookie);
    if (sink.stopped_a_delete) return {Outcome::failed, kLeftInPlace};
    if (hr == E_NOTIMPL) return {Outcome::unavailable, {}};
    if (FAILED(hr)) return {Outcome::failed, error_text(hr)};
    BOOL aborted = FALSE;
    if (SUCCEEDED(op->GetAnyOperationsAborted(&aborted)) && aborted)
        return {Outcome::failed, kLeftInPlace};
    return {Outcome::moved, {}};
}

// The older file operation, asked to warn before a delete that is not a recycle.
Attempt recycle_warned(const std::wstring& path) {
    // A drive whose bin cannot even be asked about is not given the item at all.
    std::wstring root(path.size() + 1, L'\0');
    if (GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        root.resize(wcslen(root.c_str()));
        SHQUERYRBINFO info{};
        info.cbSize = sizeof info;
        if (FAILED(SHQueryRecycleBinW(root.c_str(), &info))) return {Outcome::failed, kLeftInPlace};
    }
    std::wstring from = path;
    from.push_back(L'\0');  // the list of paths ends with a second NUL
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = kQuietRecycle;
    const int rc = SHFileOperationW(&op);
    if (op.fAnyOperationsAborted) return {Outcome::failed, kLeftInPlace};
    if (rc != 0) return {Outcome::failed, error_text(static_cast<DWORD>(rc))};
    // An operation that reports success with the item still there moved nothing.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return {Outcome::failed, kLeftInPlace};
    return {Outcome::moved, {}};
}

// The path as the shell's operations take it: absolute, in backslashes, without the "\\?\"
// long-path form (which they do not read).
std::wstring shell_path(const std::string& path) {
    return win32::full_path_name(to_wide(windows_plain_path(path))).value_or(std::wstring());
}

std::expected<void, std::string> move_path_to_trash(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::unexpected(error_text(ERROR_FILE_NOT_FOUND));
    const std::wstring full = shell_path(path);
    if (full.empty()) return std::unexpected(error_text(ERROR_INVALID_NAME));
    // The file operations read "*" and "?" as wildcards, which would take every item they match;
    // no Windows name holds either.
    if (full.find_first_of(L"*?") != std::wstring::npos)
        return std::unexpected(error_text(ERROR_INVALID_NAME));
    // Neither operation reads paths this long; nothing is attempted.
    if (full.size() >= MAX_PATH) return std::unexpected(error_text(ERROR_FILENAME_EXCED_RANGE));
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(error_text(GetLastError()));

    ComScope com;
    Attempt attempt = recycle_watched(full);
    if (attempt.outcome == Outcome::unavailable) attempt = recycle_warned(full);
    if (attempt.outcome == Outcome::failed) return std::unexpected(attempt.error);
    return {};
}

}  // namespace

// The shell's operations take a path, not an open folder: the item goes by the final path its
// folder's handle reported when it was reached. The Recycle Bin names the item itself and does not
// say how, so the answer names no entry to put back.
std::expected<TrashedAt, std::string> move_to_trash(const ReachedItem& item) {
    auto moved = move_path_to_trash(item.real_path);
    if (!moved) return std::unexpected(moved.error());
    return TrashedAt{};
}

TrashPlaces trash_places() {
    // Every drive keeps its own bin at its root, one folder per user inside it.
    return TrashPlaces{"", "$Recycle.Bin", "", PathStyle::windows};
}

}  // namespace quillbay::platform
