#pragma once
// Small fixture trees in a temporary folder, removed when the test ends.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillbay::testing {

class TempTree {
  public:
    // `base` is where the tree is made; the system's temporary folder unless given.
    explicit TempTree(std::filesystem::path base = std::filesystem::temp_directory_path()) {
        std::string tmpl = (base / "quillbay-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const {
        return rel.empty() ? root_ : root_ + "/" + rel;
    }

    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(path(rel));
        return path(rel);
    }
    // A file of `size` bytes with real data, so its on-disk size matches its length.
    std::string file(const std::string& rel, std::size_t size) const {
        auto p = path(rel);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream out(p, std::ios::binary);
        std::string chunk(std::min<std::size_t>(size, 1 << 16), 'x');
        for (std::size_t left = size; left > 0;) {
            auto n = std::min(left, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        return p;
    }
    // A file of `size` bytes that takes (almost) no room on disk.
    std::string sparse(const std::string& rel, std::uint64_t size) const {
        auto p = path(rel);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
        ::close(fd);
        return p;
    }
    std::string symlink(const std::string& rel, const std::string& target) const {
        auto p = path(rel);
        std::filesystem::create_symlink(target, p);
        return p;
    }

  private:
    std::string root_;
};

}  // namespace quillbay::testing
