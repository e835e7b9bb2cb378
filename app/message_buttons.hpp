#pragma once
// The buttons of the page's message box: which labels to show and which one answers when the box
// is closed without pressing any.

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quillbay {

struct MessageButtons {
    std::vector<std::string> labels;  // in the order shown; the first is the affirmative one
    std::size_t on_close = 0;         // index of the label answered when the box is just closed
};

// Reads the call's `buttons`: absent, "Ok", "OkCancel", "YesNo", "YesNoCancel", or one of the
// objects {"OkCustom": label}, {"OkCancelCustom": [ok, cancel]} and
// {"YesNoCancelCustom": [yes, no, cancel]}.
std::expected<MessageButtons, std::string> read_message_buttons(const nlohmann::json& args);

// The label a dialog response stands for: the pressed button's, or the closing one's for any
// response that is not a button (closed, Escape).
const std::string& answered_label(const MessageButtons& buttons, int response);

}  // namespace quillbay
