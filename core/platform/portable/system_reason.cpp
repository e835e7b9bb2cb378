#include "core/platform/portable/system_reason.hpp"

namespace quillbay {

SystemReason system_reason_of(const SystemMarks& marks, bool in_system_folder) {
    if (!marks.any()) return SystemReason::none;
    // Whatever the entry says of itself, what lives in the system's folder is the system's.
    if (in_system_folder) return SystemReason::os;
    // The most telling mark wins: an update names what it is, a parent names whose part it is.
    if (marks.is_update) return SystemReason::update;
    if (marks.has_parent) return SystemReason::component;
    return SystemReason::hidden;
}

std::string_view system_reason_text(SystemReason reason) {
    switch (reason) {
        case SystemReason::os:
            return "os";
        case SystemReason::update:
            return "update";
        case SystemReason::component:
            return "component";
        case SystemReason::hidden:
            return "hidden";
        case SystemReason::packaged:
            return "packaged";
        case SystemReason::none:
            break;
    }
    return "";
}

}  // namespace quillbay
