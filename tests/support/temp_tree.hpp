#pragma once
// Small fixture trees in a temporary folder, removed when the test ends. Paths are UTF-8 text as
// the core takes them; on Windows they are joined with "\" under the folder GetTempPathW names.

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quillbay::testing {

#ifdef _WIN32
inline std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}
inline std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}
// The folder separator of the paths the core gives back.
inline constexpr char separator = '\\';
#else
inline constexpr char separator = '/';
#endif

// A UTF-8 path as the file system library takes it, and back.
inline std::filesystem::path fs_path(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(wide(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}
inline std::string utf8_path(const std::filesystem::path& p) {
#ifdef _WIN32
    return narrow(p.wstring());
#else
    return p.string();
#endif
}

// `rel` with its "/" written as this system's separator.
inline std::string native_separators(std::string rel) {
    std::replace(rel.begin(), rel.end(), '/', separator);
    return rel;
}

// A link's own length from its metadata, never its target's.
inline std::uint64_t link_length(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
#else
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
#endif
}

class TempTree {
  public:
    // `base` is where the tree is made; the system's temporary folder unless given.
    explicit TempTree(std::filesystem::path base = std::filesystem::temp_directory_path()) {
#ifdef _WIN32
        std::random_device seed;
        std::mt19937_64 pick(seed());
        for (int attempt = 0; root_.empty(); ++attempt) {
            if (attempt == 100) std::abort();
            const auto dir = base / (L"quillbay-test-" + std::to_wstring(pick() % 1000000000));
            if (::CreateDirectoryW(dir.c_str(), nullptr))
                root_ = narrow(std::filesystem::absolute(dir).make_preferred().wstring());
        }
        while (root_.size() > 3 && root_.back() == '\\') root_.pop_back();
#else
        std::string tmpl = (base / "quillbay-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
#endif
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(fs_path(root_), ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const {
        return root_;
    }
    std::string path(const std::string& rel) const {
        return rel.empty() ? root_ : root_ + separator + native_separators(rel);
    }

    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(fs_path(path(rel)));
        return path(rel);
    }
    // A file of `size` bytes with real data, so its on-disk size matches its length.
    std::string file(const std::string& rel, std::size_t size) const {
        auto p = path(rel);
        std::filesystem::create_directories(fs_path(p).parent_path());
        std::ofstream out(fs_path(p), std::ios::binary);
        std::string chunk(std::min<std::size_t>(size, 1 << 16), 'x');
        for (std::size_t left = size; left > 0;) {
            auto n = std::min(left, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        return p;
    }
    // A file of `size` bytes whose room is reserved without writing it, so it counts its length
    // and costs no time to make.
    std::string sized(const std::string& rel, std::uint64_t size) const {
#ifdef _WIN32
        // Below 256 MiB a file counts its length on Windows, sparse or not.
        return sparse(rel, size);
#else
        auto p = path(rel);
        std::filesystem::create_directories(fs_path(p).parent_path());
        int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) std::abort();
        const bool sized = size == 0 || ::posix_fallocate(fd, 0, static_cast<off_t>(size)) == 0;
        ::close(fd);
        if (!sized) std::abort();
        return p;
#endif
    }
    // A file of `size` bytes that takes (almost) no room on disk.
    std::string sparse(const std::string& rel, std::uint64_t size) const {
        auto p = path(rel);
        std::filesystem::create_directories(fs_path(p).parent_path());
#ifdef _WIN32
        HANDLE h = ::CreateFileW(fs_path(p).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) std::abort();
        DWORD unused = 0;
        // Marked sparse where the file system allows it; the length is set either way.
        ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        const bool sized = ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
        ::CloseHandle(h);
        if (!sized) std::abort();
#else
        int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
        ::close(fd);
#endif
        return p;
    }
    std::string symlink(const std::string& rel, const std::string& target) const {
        auto p = path(rel);
#ifdef _WIN32
        // Windows tells a link to a folder from a link to a file when it is made; the C++
        // library's links are not implemented for it, so CreateSymbolicLinkW makes them.
        const auto link = fs_path(p);
        const auto to = fs_path(native_separators(target));
        const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                            (std::filesystem::is_directory(to) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
        if (::CreateSymbolicLinkW(link.c_str(), to.c_str(), flags) && is_reparse_point(link))
            return p;
        const DWORD error = ::GetLastError();
        // Wine answers CreateSymbolicLinkW with success and makes nothing; on its host, a link
        // made by the host's own ln shows as a reparse point.
        if (host_link(link, to)) return p;
        throw std::filesystem::filesystem_error(
            "cannot create symlink", to, link,
            std::error_code(static_cast<int>(error), std::system_category()));
#else
        std::filesystem::create_symlink(fs_path(target), fs_path(p));
        return p;
#endif
    }

  private:
#ifdef _WIN32
    static bool is_reparse_point(const std::filesystem::path& p) {
        const DWORD a = ::GetFileAttributesW(p.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
    // A link made by the host's ln, run in the link's folder with a relative target in the
    // host's separators; false where there is no such host.
    static bool host_link(const std::filesystem::path& link, const std::filesystem::path& to) {
        const wchar_t* ln = L"Z:\\bin\\ln";
        if (::GetFileAttributesW(ln) == INVALID_FILE_ATTRIBUTES) return false;
        std::wstring relative = to.lexically_relative(link.parent_path()).wstring();
        if (relative.empty()) relative = L".";
        std::replace(relative.begin(), relative.end(), L'\\', L'/');
        std::wstring command =
            std::wstring(ln) + L" -s \"" + relative + L"\" \"" + link.filename().wstring() + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        const std::wstring folder = link.parent_path().wstring();
        if (!::CreateProcessW(ln, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.c_str(), &si, &pi))
            return false;
        ::WaitForSingleObject(pi.hProcess, 10'000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        // A dangling link shows as nothing here; ln's word is all there is.
        if (::GetFileAttributesW(to.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        // The host's process may be reported finished before its link shows.
        for (int i = 0; i < 100 && !is_reparse_point(link); ++i) ::Sleep(50);
        return is_reparse_point(link);
    }
#endif

    std::string root_;
};

}  // namespace quillbay::testing
