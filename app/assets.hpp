#pragma once
// The page's files, compressed with Brotli at build time and compiled into the program, and the
// one lookup every door uses to answer a request for a path.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace quillbay {

struct EmbeddedFile {
    std::string_view key;  // path from the site root, beginning with "/"
    std::span<const unsigned char> brotli;
};

// The table generated from the page's build output, sorted by key.
std::span<const EmbeddedFile> embedded_page();

// The entry a request path resolves to: the path itself, the path + ".html", the path +
// "/index.html", and otherwise "/index.html" (the page routes on its own). Null only when the
// table has no entry page either.
const EmbeddedFile* find_asset(std::span<const EmbeddedFile> table, std::string_view path);

// The content type for a key, by its extension.
std::string_view content_type_for(std::string_view key);

struct Asset {
    std::string key;
    std::string_view content_type;
    std::string body;
};

// Looks the path up and decompresses the entry. Fails only when the table lacks the entry page or
// an entry does not decompress, both faults of the build.
std::expected<Asset, std::string> load_asset(std::span<const EmbeddedFile> table,
                                             std::string_view path);

}  // namespace quillbay
