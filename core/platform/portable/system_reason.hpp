#pragma once
// Why an application is listed as the system's and never offered for removal. Each reason says
// something different to the user: only what lies in the system's own folder is part of the
// system; an update or a component goes with the program it belongs to; a packaged application
// is removed by the system as a whole.

#include <cstdint>
#include <string_view>

namespace quillbay {

enum class SystemReason : std::uint8_t {
    none,
    os,         // part of the operating system (in its own folder; an essential package)
    update,     // an update, hotfix or service pack of another program
    component,  // a part of another program (it names its parent)
    hidden,     // kept off the system's list of installed applications by its installer
    packaged,   // a packaged application, which the system installs and removes as a whole
};

// The marks an uninstall entry carries.
struct SystemMarks {
    bool system_component = false;  // SystemComponent = 1
    bool has_parent = false;        // any ParentKeyName
    bool is_update = false;         // ReleaseType of an update

    bool any() const { return system_component || has_parent || is_update; }
    bool operator==(const SystemMarks&) const = default;
};

// The reason the marks give; `in_system_folder` when the entry's install location lies in the
// system's own folder, which alone makes it part of the system.
SystemReason system_reason_of(const SystemMarks& marks, bool in_system_folder);

// As the page reads it: "os", "update", "component", "hidden", "packaged"; "" for none.
std::string_view system_reason_text(SystemReason reason);

}  // namespace quillbay
