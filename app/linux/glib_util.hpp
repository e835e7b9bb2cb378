#pragma once
// Small owners for GLib objects and a way back onto the main loop's thread.

#include <glib-object.h>
#include <glib.h>

#include <functional>
#include <memory>
#include <string>

namespace quillbay {

struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A new reference that copies of a closure can share (std::function needs copyable captures).
template <class T>
std::shared_ptr<T> share_object(T* object) {
    return std::shared_ptr<T>(static_cast<T*>(g_object_ref(object)), GObjectUnref());
}

struct GErrorFree {
    void operator()(GError* e) const {
        if (e) g_error_free(e);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Runs `fn` on the thread of the default main context at its next turn, from any thread. Replies
// always take this road, even when they are ready at once, so a reply never re-enters the code
// that is still handling its call.
inline void run_on_main(std::function<void()> fn) {
    using Fn = std::function<void()>;
    auto boxed = std::make_unique<Fn>(std::move(fn));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            (*static_cast<Fn*>(p))();
            return G_SOURCE_REMOVE;
        },
        boxed.release(), [](gpointer p) { std::unique_ptr<Fn>(static_cast<Fn*>(p)).reset(); });
}

}  // namespace quillbay
