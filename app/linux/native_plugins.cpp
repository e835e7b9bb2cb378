/*
 * Carries out the page's calls that need the desktop: file and message dialogs, opening an
 * address, and moving the window. native_plugins ties each call name to a handler, which takes
 * JSON arguments and reports through its settle callback, with JSON text on success or an error
 * text. The opener and the drag settle before they return. A dialog settles later, from its
 * "response" signal, so the callback is moved into a state object that the signal connection owns.
 * The handlers use GTK directly and so belong on its main thread.
 */
#include "app/linux/native_plugins.hpp"

#include <gio/gdesktopappinfo.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/linux/glib_util.hpp"
#include "app/message_buttons.hpp"
#include "core/ascii_case.hpp"
#include "core/bridge/json_writer.hpp"

namespace quillbay {
namespace {

// These are the keys under which native_plugins files the handlers, so a call has to match them to
// the letter.
constexpr const char* kOpen = "plugin:dialog|open";
constexpr const char* kMessage = "plugin:dialog|message";
constexpr const char* kOpenUrl = "plugin:opener|open_url";
constexpr const char* kStartDragging = "plugin:window|start_dragging";

// Answers are settled as JSON text, so a plain label has to be written as a JSON string first.
std::string json_text(std::string_view text) {
    JsonWriter w;
    w.value(text);
    return w.take();
}

// Connects `handler` to a dialog's "response" with `state` owned by the connection, so the state
// lives exactly as long as the dialog can still answer.
template <class State>
void on_response(GtkWidget* dialog, std::unique_ptr<State> state,
                 void (*handler)(GtkDialog*, gint, State*)) {
    // Ownership passes to the connection here. The callback below frees the state when GLib drops
    // the closure, which also covers a dialog destroyed without a response.
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(handler), state.release(),
        [](gpointer data, GClosure*) { std::unique_ptr<State>(static_cast<State*>(data)).reset(); },
        GConnectFlags(0));
}

// ---- folder (or file) picker ----

struct PickState {
    PluginSettle settle;
    // Decides the shape of the answer: an array when true, a single path or null when false.
    bool multiple = false;
};

std::string chosen_paths(GtkFileChooser* chooser, bool multiple) {
    JsonWriter w;
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    if (multiple) w.begin_array();
    // Tells whether a path was written. A single choice with an empty list would otherwise leave
    // the writer with no value, so it is answered with "null"; a multiple choice gives an empty
    // array.
    bool any = false;
    for (GSList* f = files; f; f = f->next) {
        if (!multiple && any) break;
        w.value(static_cast<const char*>(f->data));
        any = true;
    }
    // GTK hands over both the list and its strings, so both are freed here, after the loop has
    // read them.
    g_slist_free_full(files, g_free);
    if (multiple) w.end_array();
    if (!any && !multiple) return "null";
    return w.take();
}

// Options that are missing or of the wrong type count as not given, so this call has no argument
// errors. With {"options": {"directory": true}} the dialog selects one folder and is titled
// "Choose a folder".
void dialog_open(GtkWindow* parent, const nlohmann::json& args, PluginSettle settle,
                 const DialogShown& shown) {
    nlohmann::json options = nlohmann::json::object();
    if (auto o = args.find("options"); o != args.end() && o->is_object()) options = *o;
    // Only a JSON true sets a flag; the string "true" or the number 1 leaves it off.
    auto flag = [&](const char* key) {
        auto it = options.find(key);
        return it != options.end() && it->is_boolean() && it->get<bool>();
    };
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = options.find(key);
        if (it == options.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    bool directory = flag("directory");
    bool multiple = flag("multiple");
    std::string title = text("title").value_or(directory ? "Choose a folder" : "Choose a file");

    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), parent,
        directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, directory ? "_Select" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    // The answer is made of file paths, which only local files are sure to have.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (auto start = text("defaultPath"))
        gtk_file_chooser_set_current_folder(chooser, start->c_str());

    on_response<PickState>(dialog,
                           std::make_unique<PickState>(PickState{std::move(settle), multiple}),
                           [](GtkDialog* d, gint response, PickState* state) {
                               // Cancelling or closing the dialog is an ordinary answer, not an
                               // error: it yields an empty array or null.
                               std::string answer = state->multiple ? "[]" : "null";
                               if (response == GTK_RESPONSE_ACCEPT)
                                   answer = chosen_paths(GTK_FILE_CHOOSER(d), state->multiple);
                               // The callback lives in the state, so it is moved out before the
                               // dialog is destroyed and called once the dialog is gone.
                               auto settle_now = std::move(state->settle);
                               gtk_widget_destroy(GTK_WIDGET(d));  // frees `state`
                               settle_now(std::move(answer));
                           });
    gtk_widget_show(dialog);
    // The hook is empty in a normal run; start_doors supplies one only when the self-test is
    // requested. It comes last, when the dialog is connected and shown and can be answered.
    if (shown) shown(GTK_DIALOG(dialog));
}

// ---- message box ----

// Labels are shown as given; GTK would otherwise take an underscore for a mnemonic.
std::string literal_label(const std::string& label) {
    // "a_b" becomes "a__b", which GTK displays as "a_b".
    std::string out;
    for (char c : label) {
        out += c;
        if (c == '_') out += '_';
    }
    return out;
}

// The buttons are kept because the response is only a number, and they are needed to turn it back
// into a label.
struct MessageState {
    PluginSettle settle;
    MessageButtons buttons;
};

// The message and the buttons are checked before any widget exists, so a bad call settles with its
// error and shows nothing. Title and kind are optional, and a value that is not a string counts as
// empty.
void dialog_message(GtkWindow* parent, const nlohmann::json& args, PluginSettle settle,
                    const DialogShown& shown) {
    CommandArgs reader(kMessage, args);
    auto message = reader.text("message");
    if (!message) return settle(std::unexpected(message.error()));
    auto buttons = read_message_buttons(args);
    if (!buttons) return settle(std::unexpected(buttons.error()));
    auto optional_text = [&](const char* key) -> std::string {
        auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string title = optional_text("title");
    std::string kind = optional_text("kind");
    // A missing or unknown kind falls back to the information style.
    GtkMessageType type = kind == "warning" ? GTK_MESSAGE_WARNING
                          : kind == "error" ? GTK_MESSAGE_ERROR
                                            : GTK_MESSAGE_INFO;

    // The message is passed as an argument to "%s", so a percent sign in it is shown rather than
    // read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_NONE, "%s", message->c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.empty() ? "Quillbay" : title.c_str());
    // Each button's response is its index in labels. GTK's own responses, such as the one for
    // closing the dialog, are negative and cannot be mistaken for a button.
    for (std::size_t i = 0; i < buttons->labels.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(buttons->labels[i]).c_str(),
                              static_cast<gint>(i));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);

    on_response<MessageState>(
        dialog,
        std::make_unique<MessageState>(MessageState{std::move(settle), std::move(*buttons)}),
        [](GtkDialog* d, gint response, MessageState* state) {
            // The label is looked up while the state still exists. The response may be negative
            // here, when the dialog was closed without a button.
            std::string answer = json_text(answered_label(state->buttons, response));
            auto settle_now = std::move(state->settle);
            gtk_widget_destroy(GTK_WIDGET(d));  // frees `state`
            settle_now(std::move(answer));
        });
    gtk_widget_show(dialog);
    if (shown) shown(GTK_DIALOG(dialog));
}

// ---- opener ----

void open_url(GtkWindow* parent, const nlohmann::json& args, PluginSettle settle) {
    CommandArgs reader(kOpenUrl, args);
    auto url = reader.text("url");
    if (!url) return settle(std::unexpected(url.error()));
    // Web and mail addresses only: the page has no reason to start anything else.
    GCharPtr scheme(g_uri_parse_scheme(url->c_str()));
    // Schemes are compared in lower case, so "HTTPS:" passes. Text without a scheme gives a null
    // pointer, becomes empty and is refused below.
    std::string s = scheme ? ascii_lower(scheme.get()) : "";
    if (s != "http" && s != "https" && s != "mailto")
        return settle(std::unexpected("Not a web address: " + *url));

    GError* raw = nullptr;
    // A "with" that is missing, empty or not a string leads to the desktop's default application.
    auto with = args.find("with");
    if (with != args.end() && with->is_string() && !with->get<std::string>().empty()) {
        // Only an installed application, by its desktop id; never a command line from the page.
        std::string id = with->get<std::string>();
        GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(id.c_str()));
        // The id may come without its suffix: "viewer" is tried as it stands, then as
        // "viewer.desktop".
        if (!app) app.reset(g_desktop_app_info_new((id + ".desktop").c_str()));
        if (!app) return settle(std::unexpected("No application named " + id));
        // A one-element list on the stack that borrows the text of url, so there is nothing to
        // free and url must stay unchanged during the launch.
        GList uris{url->data(), nullptr, nullptr};
        if (!g_app_info_launch_uris(G_APP_INFO(app.get()), &uris, nullptr, &raw)) {
            GErrorPtr error(raw);
            return settle(std::unexpected(std::string(error->message)));
        }
        return settle(std::string("null"));
    }
    if (!gtk_show_uri_on_window(parent, url->c_str(), GDK_CURRENT_TIME, &raw)) {
        GErrorPtr error(raw);
        return settle(std::unexpected(std::string(error->message)));
    }
    settle(std::string("null"));
}

// The page's title strip and stage bar move the window as a title bar does: the page asks on a
// press there, and the window manager takes the drag from the pointer's current place.
void start_dragging(GtkWindow* window, const nlohmann::json&, PluginSettle settle) {
    // The position is read in root window coordinates, as the move call expects. Without a seat or
    // pointer nothing moves, yet the call still settles with null.
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window)));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer) {
        gint x = 0;
        gint y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
    }
    settle(std::string("null"));
}

}  // namespace

// The two dialog handlers need the hook, so each closure keeps its own copy, which outlives this
// function. The other two handlers already have the signature the table takes.
NativePlugins native_plugins(DialogShown shown) {
    NativePlugins plugins;
    plugins.emplace(kOpenUrl, open_url);
    plugins.emplace(kStartDragging, start_dragging);
    plugins.emplace(kOpen,
                    [shown](GtkWindow* parent, const nlohmann::json& args, PluginSettle settle) {
                        dialog_open(parent, args, std::move(settle), shown);
                    });
    plugins.emplace(kMessage,
                    [shown](GtkWindow* parent, const nlohmann::json& args, PluginSettle settle) {
                        dialog_message(parent, args, std::move(settle), shown);
                    });
    return plugins;
}

}  // namespace quillbay
