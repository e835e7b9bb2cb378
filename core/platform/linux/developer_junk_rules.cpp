// Linux keeps developer caches in dot folders and XDG folders of the home folder.

#include "core/platform/developer_junk_rules.hpp"

namespace quillbay::platform {

const JunkRuleTables& developer_junk_rules() {
    return linux_junk_rules();
}

}  // namespace quillbay::platform
