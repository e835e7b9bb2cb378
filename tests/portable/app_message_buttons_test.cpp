// The message box's buttons as the page asks for them, and the label each way of answering gives.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/message_buttons.hpp"

namespace quillbay {
namespace {

using nlohmann::json;

// Reads the buttons argument into labels, then turns a response number back into one of them. A
// number from 0 up is the index of a label; a negative number, or one past the last label, counts
// as closing the box and answers the last label.
TEST(MessageButtons, EachFormShowsItsLabelsAndClosingAnswersTheLastChoice) {
    struct Case {
        json args;
        std::vector<std::string> labels;
        std::string on_close;
    };
    // An absent or null argument means a single "Ok". The custom forms are objects with one key:
    // OkCustom holds a plain text, the other two hold a list of labels.
    const Case cases[] = {
        {json::object(), {"Ok"}, "Ok"},
        {{{"buttons", nullptr}}, {"Ok"}, "Ok"},
        {{{"buttons", "Ok"}}, {"Ok"}, "Ok"},
        {{{"buttons", "OkCancel"}}, {"Ok", "Cancel"}, "Cancel"},
        {{{"buttons", "YesNo"}}, {"Yes", "No"}, "No"},
        {{{"buttons", "YesNoCancel"}}, {"Yes", "No", "Cancel"}, "Cancel"},
        {{{"buttons", {{"OkCustom", "Got it"}}}}, {"Got it"}, "Got it"},
        {{{"buttons", {{"OkCancelCustom", {"Move to Trash", "Keep"}}}}},
         {"Move to Trash", "Keep"},
         "Keep"},
        {{{"buttons", {{"YesNoCancelCustom", {"Save", "Discard", "Back"}}}}},
         {"Save", "Discard", "Back"},
         "Back"},
    };
    for (const auto& c : cases) {
        auto buttons = read_message_buttons(c.args);
        ASSERT_TRUE(buttons) << c.args.dump() << ": " << buttons.error();
        EXPECT_EQ(buttons->labels, c.labels) << c.args.dump();
        // GTK's "closed" and "Escape" responses are negative.
        EXPECT_EQ(answered_label(*buttons, -4), c.on_close) << c.args.dump();
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(answered_label(*buttons, static_cast<int>(i)), c.labels[i]) << c.args.dump();
        // One past the end must not read beyond the labels: for YesNo, 0 is "Yes", 1 is "No" and 2
        // falls back to "No".
        EXPECT_EQ(answered_label(*buttons, static_cast<int>(c.labels.size())), c.on_close);
    }
}

TEST(MessageButtons, MalformedButtonsAreRejectedWithTheArgumentText) {
    // Names must match in letter case, lists must have the exact number of labels and hold only
    // texts, and an object with two known keys is refused because it does not say which one to
    // use.
    const json cases[] = {
        "OKCANCEL",
        42,
        json::array({"Ok", "Cancel"}),
        {{"OkCancelCustom", {"only one"}}},
        {{"OkCancelCustom", "not a list"}},
        {{"YesNoCancelCustom", {"Yes", "No", 3}}},
        {{"OkCustom", {"a", "b"}}},
        {{"NoSuchCustom", "x"}},
        {{"OkCustom", "a"}, {"OkCancelCustom", {"a", "b"}}},
    };
    for (const auto& buttons : cases) {
        auto read = read_message_buttons({{"buttons", buttons}});
        ASSERT_FALSE(read) << buttons.dump();
        // Only the start of the error is compared, so the detail after it may differ from case to
        // case.
        EXPECT_TRUE(
            read.error().starts_with("invalid args `buttons` for command `plugin:dialog|message`"))
            << read.error();
    }
}

}  // namespace
}  // namespace quillbay
