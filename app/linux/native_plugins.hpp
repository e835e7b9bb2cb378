#pragma once
// The calls the page makes to the window itself rather than to the core: the folder picker, the
// message box and opening an address in the browser. Only the window door has them; in a browser
// the page answers them on its own.

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/bridge/command.hpp"

namespace quillbay {

// Settles the call; may be invoked later, from the GTK main loop, once the user has answered.
using PluginSettle = std::function<void(CommandOutcome)>;
using PluginCall = std::function<void(GtkWindow* parent, const nlohmann::json& args, PluginSettle)>;

// "plugin:dialog|open", "plugin:dialog|message", "plugin:opener|open_url" and
// "plugin:window|start_dragging", by name. All run on the GTK thread.
using NativePlugins = std::map<std::string, PluginCall, std::less<>>;

// Called with each dialog once it is on screen; the window's self test answers them through it.
using DialogShown = std::function<void(GtkDialog*)>;

NativePlugins native_plugins(DialogShown shown = {});

}  // namespace quillbay
