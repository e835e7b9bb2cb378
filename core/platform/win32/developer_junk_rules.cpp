// Windows keeps developer caches in AppData and the profile's dot folders.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/developer_junk_rules.hpp"

namespace quillbay::platform {

const JunkRuleTables& developer_junk_rules() {
    return windows_junk_rules();
}

}  // namespace quillbay::platform
