// Linux keeps developer caches in dot folders and XDG folders of the home folder, Windows in
// AppData and the profile's dot folders.

#include "core/devjunk/developer_junk_rules.hpp"

#include "core/platform/path_style.hpp"

namespace quillbay {

const JunkRuleTables& developer_junk_rules() {
    return platform::path_style() == platform::PathStyle::windows ? windows_junk_rules()
                                                                  : linux_junk_rules();
}

}  // namespace quillbay
