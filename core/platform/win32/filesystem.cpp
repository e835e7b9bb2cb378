// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/filesystem.hpp"

namespace quillbay::platform {

struct MountTable::Impl {};
std::shared_ptr<const MountTable> MountTable::read() { return std::make_shared<MountTable>(std::make_shared<Impl>()); }
MountPolicy MountTable::policy_of(std::uint64_t) const { return MountPolicy::enter; }
Folder::Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
Folder& Folder::operator=(Folder&& other) noexcept { std::swap(fd_, other.fd_); return *this; }
Folder::~Folder() = default;
std::optional<Folder> Folder::open(const std::string&, bool) { return std::nullopt; }
std::optional<Folder> Folder::open_child(std::string_view) const { return std::nullopt; }
std::optional<Folder> Folder::open_below(const std::string&) const { return std::nullopt; }
std::optional<Metadata> Folder::child_metadata(std::string_view) const { return std::nullopt; }
std::optional<Metadata> Folder::metadata() const { return std::nullopt; }
bool Folder::list_raw(ListFn, void*) const { return false; }
std::optional<Metadata> path_metadata(const std::string&, bool) { return std::nullopt; }
std::string_view last_component(std::string_view path) { auto i = path.find_last_of("/\\"); return i == std::string_view::npos ? path : path.substr(i + 1); }
std::string join_path(std::string_view parent, std::string_view name) { return std::string(parent) + "\\" + std::string(name); }

}  // namespace quillbay::platform
