/*
 * Builds the application context on a helper thread with its own stack size, while the caller
 * blocks until that thread ends. The worker stores the embedded file table in a context and loads
 * the entry page once as a check, dropping the decompressed text. Its outcome, a caught exception
 * included, goes into a slot on the caller's stack.
 */
#include "app/app_context.hpp"

#include <pthread.h>

#include <exception>
#include <memory>
#include <optional>

namespace quillbay {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

std::expected<AppContext, std::string> build_context() {
    AppContext context;
    context.assets = embedded_page();
    // A page without its entry cannot be shown by any door; better to stop now than serve nothing.
    auto entry = load_asset(context.assets, "/" + std::string(context.config.entry));
    if (!entry) return std::unexpected("the built-in page is unusable: " + entry.error());
    // load_asset falls back to "/index.html" for an unknown path, so success alone does not prove
    // that the configured entry exists; only the key does.
    if (entry->key != "/" + std::string(context.config.entry))
        return std::unexpected("the built-in page has no " + std::string(context.config.entry));
    return context;
}

// Destroys the attributes only if their initialisation succeeded. Not copyable, since two owners
// would destroy them twice.
struct AttrOwner {
    pthread_attr_t attr;
    bool ok;
    AttrOwner() : ok(pthread_attr_init(&attr) == 0) {}
    ~AttrOwner() {
        if (ok) pthread_attr_destroy(&attr);
    }
    AttrOwner(const AttrOwner&) = delete;
    AttrOwner& operator=(const AttrOwner&) = delete;
};

}  // namespace

std::expected<AppContext, std::string> build_context_on_big_stack() {
    using Result = std::optional<std::expected<AppContext, std::string>>;
    Result result;
    AttrOwner attr;
    pthread_t thread;
    if (!attr.ok || pthread_attr_setstacksize(&attr.attr, kContextStack) != 0 ||
        pthread_create(
            &thread, &attr.attr,
            [](void* out) -> void* {
                auto* slot = static_cast<Result*>(out);
                // An exception leaving a thread's start function would terminate the program, so
                // it becomes an error here.
                try {
                    *slot = build_context();
                } catch (const std::exception& e) {
                    *slot = std::unexpected(std::string(e.what()));
                }
                return nullptr;
            },
            &result) != 0)
        return std::unexpected("unable to create thread with 8MiB stack");
    // The join must come before `result` is read or goes out of scope, because the worker writes
    // to it through a pointer.
    if (pthread_join(thread, nullptr) != 0 || !result)
        return std::unexpected("building the application context failed");
    if (!*result)
        return std::unexpected("building the application context failed: " + result->error());
    return std::move(**result);
}

}  // namespace quillbay
