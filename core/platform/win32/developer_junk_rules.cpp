// Windows keeps developer caches in AppData and the profile's dot folders.

#include "core/platform/developer_junk_rules.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

const JunkRuleTables& developer_junk_rules() {
    return windows_junk_rules();
}

}  // namespace quillbay::platform
