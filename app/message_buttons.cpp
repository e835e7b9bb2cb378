/*
 * Turns the JSON `buttons` argument into labels plus a closing index, then maps a dialog's numeric
 * response back to one of those labels. Preset names give fixed labels, while a custom object has
 * its labels checked against the count its key implies. A value of another shape yields one error
 * text listing the accepted forms.
 */
#include "app/message_buttons.hpp"

#include <optional>

#include <nlohmann/json.hpp>

namespace quillbay {
namespace {

std::optional<std::vector<std::string>> labels_of(const nlohmann::json& value, std::size_t n) {
    // A lone label may come bare or in a one-element array: "Save" and ["Save"] both give
    // {"Save"}.
    if (n == 1 && value.is_string()) return std::vector<std::string>{value.get<std::string>()};
    if (!value.is_array() || value.size() != n) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& label : value) {
        if (!label.is_string()) return std::nullopt;
        out.push_back(label.get<std::string>());
    }
    return out;
}

}  // namespace

std::expected<MessageButtons, std::string> read_message_buttons(const nlohmann::json& args) {
    auto invalid = [] {
        return std::unexpected(std::string(
            "invalid args `buttons` for command `plugin:dialog|message`: expected \"Ok\", "
            "\"OkCancel\", \"YesNo\", \"YesNoCancel\", {\"OkCustom\": label}, "
            "{\"OkCancelCustom\": [ok, cancel]} or {\"YesNoCancelCustom\": [yes, no, cancel]}"));
    };
    auto it = args.find("buttons");
    if (it == args.end() || it->is_null()) return MessageButtons{{"Ok"}, 0};
    const auto& b = *it;
    if (b.is_string()) {
        auto name = b.get<std::string>();
        if (name == "Ok") return MessageButtons{{"Ok"}, 0};
        if (name == "OkCancel") return MessageButtons{{"Ok", "Cancel"}, 1};
        if (name == "YesNo") return MessageButtons{{"Yes", "No"}, 1};
        if (name == "YesNoCancel") return MessageButtons{{"Yes", "No", "Cancel"}, 2};
        return invalid();
    }
    // Exactly one key, so `begin()` below is valid and a second key is rejected rather than
    // ignored.
    if (!b.is_object() || b.size() != 1) return invalid();
    auto only = b.begin();
    const std::string& key = only.key();
    // The key fixes how many labels must follow; 0 marks an unknown key.
    std::size_t count = key == "OkCustom"            ? 1
                        : key == "OkCancelCustom"    ? 2
                        : key == "YesNoCancelCustom" ? 3
                                                     : 0;
    if (count == 0) return invalid();
    auto labels = labels_of(only.value(), count);
    if (!labels) return invalid();
    // Closing a box means its last choice: cancel where there is one, the only button otherwise.
    return MessageButtons{std::move(*labels), count - 1};
}

// The reference points into `buttons`, which must outlive it. Responses count from zero: with Yes,
// No, Cancel, 1 gives "No", while -1 or 3 gives "Cancel".
const std::string& answered_label(const MessageButtons& buttons, int response) {
    if (response >= 0 && static_cast<std::size_t>(response) < buttons.labels.size())
        return buttons.labels[static_cast<std::size_t>(response)];
    return buttons.labels[buttons.on_close];
}

}  // namespace quillbay
