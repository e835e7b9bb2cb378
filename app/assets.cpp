/*
 * Resolves a request path to an entry of the embedded table and unpacks it for an answer.
 * load_asset ties the steps together: find_asset picks the entry, decompress expands its Brotli
 * bytes in memory, and content_type_for reads the type off the entry's key. Nothing is cached, so
 * each load decompresses again. Failures come back as text for the caller to report.
 */
#include "app/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/ascii_case.hpp"

namespace quillbay {
namespace {

// Compares keys exactly, case included. The pointer leads into the table's own storage and is
// valid only as long as that is.
const EmbeddedFile* find_exact(std::span<const EmbeddedFile> table, std::string_view key) {
    auto it = std::find_if(table.begin(), table.end(),
                           [key](const EmbeddedFile& f) { return f.key == key; });
    return it == table.end() ? nullptr : &*it;
}

struct DecoderDeleter {
    void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

std::expected<std::string, std::string> decompress(std::span<const unsigned char> input) {
    // The deleter frees the decoder on each way out of this function, errors included.
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!state) return std::unexpected("cannot create a Brotli decoder");
    std::string out;
    std::array<std::uint8_t, 64 * 1024> buffer;
    std::size_t available_in = input.size();
    const std::uint8_t* next_in = input.data();
    // The decoder advances `next_in` and `available_in` itself, while the output buffer is offered
    // afresh each round. Output is appended before the result is examined, because the final,
    // successful round can deliver bytes too.
    for (;;) {
        std::size_t available_out = buffer.size();
        std::uint8_t* next_out = buffer.data();
        auto result = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in,
                                                    &available_out, &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
        if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        // All the input was handed over at the start, so a request for more means that the stream
        // ends early.
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
            return std::unexpected("truncated Brotli stream");
        return std::unexpected(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
}

}  // namespace

// For "docs" the tries are "/docs", "/docs.html", "/docs/index.html" and then "/index.html". A
// path of "/" loses its slash below and so reaches "/index.html" by the folder rule.
const EmbeddedFile* find_asset(std::span<const EmbeddedFile> table, std::string_view path) {
    std::string base(path.empty() ? "/" : path);
    if (base.front() != '/') base.insert(0, 1, '/');
    if (auto* f = find_exact(table, base)) return f;
    if (auto* f = find_exact(table, base + ".html")) return f;
    // "/docs/" and "/docs" both mean the folder's own index.
    std::string folder = base;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (auto* f = find_exact(table, folder + "/index.html")) return f;
    // A caller that must tell a real match from this fallback has to compare the returned key, as
    // a missing image or script also ends up here.
    return find_exact(table, "/index.html");
}

std::string_view content_type_for(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain; charset=utf-8"},
        {".map", "application/json"},
        {".wasm", "application/wasm"},
    };
    auto slash = key.rfind('/');
    auto dot = key.rfind('.');
    // A dot before the last slash belongs to a folder name: in "/v1.2/readme" the dot is at 3 and
    // the slash at 5, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "application/octet-stream";
    // Only the last extension counts, in either case: "/app.js.map" is looked up as ".map".
    std::string ext = ascii_lower(key.substr(dot));
    for (const auto& [e, type] : kTypes) {
        if (e == ext) return type;
    }
    return "application/octet-stream";
}

std::expected<Asset, std::string> load_asset(std::span<const EmbeddedFile> table,
                                             std::string_view path) {
    const EmbeddedFile* file = find_asset(table, path);
    if (!file) return std::unexpected("the page's files have no /index.html");
    auto body = decompress(file->brotli);
    if (!body)
        return std::unexpected("cannot decompress " + std::string(file->key) + ": " + body.error());
    // Key and type come from the entry found, not from the path asked for, so "/docs" answered by
    // "/docs.html" is typed as HTML.
    return Asset{std::string(file->key), content_type_for(file->key), std::move(*body)};
}

}  // namespace quillbay
