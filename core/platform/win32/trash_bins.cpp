// The Recycle Bin keeps its own books: the shell counts it and empties it. Its items are filed
// under names the shell chooses and does not report, so the program has no record to put one
// back from; the user restores from the Recycle Bin itself.

#include "core/platform/trash_bins.hpp"

// windows.h first: shellapi.h uses what it defines.
#include <windows.h>

#include <shellapi.h>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

const std::string kNoRecords =
    "the Recycle Bin keeps no record the program can read; restore it from the Recycle Bin";

}  // namespace

TrashBins trash_bins(const MountTable&) {
    return {};
}

std::expected<TrashBin, std::string> open_trash_bin(const std::string&, const std::string&) {
    return std::unexpected(kNoRecords);
}

std::expected<std::string, std::string> trash_record_path(const TrashBin&, std::string_view) {
    return std::unexpected(kNoRecords);
}

std::vector<CachedFolderSize> cached_folder_sizes(const TrashBin&) {
    return {};
}

void forget_cached_sizes(const TrashBin&, const std::vector<std::string>&) {}

std::expected<void, std::string> delete_for_good(const Folder&, std::string_view) {
    return std::unexpected(std::string("the Recycle Bin is emptied by the shell"));
}

std::expected<void, std::string> put_back(const TrashBin&, std::string_view, const std::string&) {
    return std::unexpected(kNoRecords);
}

std::optional<RecycleBinFigures> recycle_bin_figures() {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    // No root: every drive's bin at once.
    if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return std::nullopt;
    return RecycleBinFigures{static_cast<std::uint64_t>(info.i64NumItems),
                             static_cast<std::uint64_t>(info.i64Size)};
}

std::expected<void, std::string> empty_recycle_bin() {
    // The user has confirmed in the page; the shell asks nothing more and shows nothing.
    const HRESULT hr = SHEmptyRecycleBinW(
        nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    // An empty bin answers a failure on some versions; it is what was asked all the same.
    if (FAILED(hr) && hr != E_UNEXPECTED)
        return std::unexpected(win32::error_text(static_cast<unsigned long>(hr & 0xFFFF)));
    return {};
}

}  // namespace quillbay::platform
