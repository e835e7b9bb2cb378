#pragma once
// Where below a walk's root another file system is mounted, as a tree of names. A walk reads the
// metadata of a folder for the mount rule only where this tree says a mount point stands; every
// other folder is opened so that it cannot be one (see Folder::open_child), so a mount that
// appears after the table was read is never walked into either.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/mount_table.hpp"
#include "core/platform/path_style.hpp"

namespace quillbay {

// One folder on the way to a mount point, or a mount point itself.
class MountSite {
  public:
    // Whether a file system is mounted right here.
    bool mount_point() const { return mount_point_ || everywhere_; }
    // The entry `name` of this folder, when a mount point stands at or below it.
    const MountSite* child(std::string_view name) const;

  private:
    friend class MountSites;
    bool mount_point_ = false;
    bool everywhere_ = false;  // the walk's place is unknown: any folder may be a mount point
    std::vector<std::pair<std::string, std::unique_ptr<MountSite>>> below_;
};

class MountSites {
  public:
    // The mount points of `table` strictly below `root` (absolute, links resolved). A walk
    // started on a mount point walks it, so the root itself is never among them.
    static MountSites below(const platform::MountTable& table, std::string_view root,
                            platform::PathStyle style);
    // For a walk whose root cannot be placed in the table: every folder may be a mount point.
    static MountSites everywhere();

    // The root's own site; null when no mount point stands below the root.
    const MountSite* top() const { return top_.get(); }

  private:
    std::unique_ptr<MountSite> top_;
};

}  // namespace quillbay
