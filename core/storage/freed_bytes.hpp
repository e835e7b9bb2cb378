#pragma once
// What removing items gives back to the disk. A file with several names is freed only when every
// one of its names is removed: removing one snapshot of a file kept in three frees nothing, and
// removing all three frees the file once.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/platform/filesystem.hpp"
#include "core/platform/mount_table.hpp"

namespace quillbay {

// One name met of a file that has several.
struct SharedName {
    std::uint64_t device = 0;
    std::uint64_t file_id = 0;
    std::uint64_t links = 0;
    std::uint64_t size = 0;  // the whole file's occupied size
};

// What one item holds, measured before it goes.
struct HeldBytes {
    std::uint64_t sole = 0;          // files with one name, each counted whole
    std::vector<SharedName> shared;  // every name met of a file with several

    HeldBytes& operator+=(const HeldBytes& o);
};

// Adds one file (or link) to what an item holds.
void hold_file(HeldBytes& held, const platform::Metadata& meta);

// What removing the item alone frees: its sole files and each file all of whose names it holds.
std::uint64_t freed_alone(const HeldBytes& held);

// Everything below the entry `name` of an open folder, its link never followed, by the same walk
// and rules as `measure_entry`.
HeldBytes held_bytes(const platform::Folder& parent, std::string_view name,
                     std::shared_ptr<const platform::MountTable> mounts);

// The items one command removes, in the order they go.
class FreedBytes {
  public:
    // The bytes the removal of `item` gives back, with the items recorded before it already
    // gone: its sole files, and each file whose last remaining name it held.
    std::uint64_t record(const HeldBytes& item);

  private:
    struct Key {
        std::uint64_t device;
        std::uint64_t file_id;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<std::uint64_t>{}(k.file_id * 0x9E3779B97F4A7C15ull ^ k.device);
        }
    };
    std::unordered_map<Key, std::uint64_t, KeyHash> names_gone_;
};

}  // namespace quillbay
