/*
 * Decides a file's category by looking up its last extension in a table that is built and sorted
 * at compile time. category_of_name cuts the extension from the name, lower-cases it into a small
 * stack buffer and searches the table by halves, which works only because make_table has sorted it
 * by the same field. The table is constant and the buffer local, so calls share no changing state.
 * Only the name is looked at, so a folder called photos.zip would come out as an archive too.
 */
#include "core/storage/file_category.hpp"

#include <algorithm>
#include <utility>

#include "core/ascii_case.hpp"

namespace quillbay {
namespace {

struct Extension {
    std::string_view ext;
    FileCategory category;
};

// Sorted once so a lookup is a binary search; every entry is lower case.
constexpr auto make_table() {
    using enum FileCategory;
    // The array takes its length from the list, so a new entry needs no count changed. Write it
    // without the dot and only once: the sort does not keep equal entries in order, so an
    // extension listed under two categories could answer with either.
    std::array table = std::to_array<Extension>({
        {"mp4", video},
        {"mov", video},
        {"mkv", video},
        {"avi", video},
        {"m4v", video},
        {"mpg", video},
        {"wmv", video},
        {"flv", video},
        {"3gp", video},
        {"webm", video},
        {"mpeg", video},
        {"m2ts", video},
        // What a Linux desktop makes by default: Ogg video, Ogg audio, GIMP, Krita and
        // OpenRaster images, OpenDocument files, packages and tarballs.
        {"ogv", video},

        {"mp3", audio},
        {"wav", audio},
        {"aac", audio},
        {"m4a", audio},
        {"ogg", audio},
        {"aif", audio},
        {"wma", audio},
        {"flac", audio},
        {"aiff", audio},
        {"opus", audio},
        {"oga", audio},

        {"ai", image},
        {"jpg", image},
        {"png", image},
        {"gif", image},
        {"svg", image},
        {"tif", image},
        {"bmp", image},
        {"raw", image},
        {"cr2", image},
        {"nef", image},
        {"arw", image},
        {"psd", image},
        {"jpeg", image},
        {"heic", image},
        {"heif", image},
        {"webp", image},
        {"tiff", image},
        {"xcf", image},
        {"kra", image},
        {"ora", image},

        {"md", document},
        {"pdf", document},
        {"doc", document},
        {"xls", document},
        {"ppt", document},
        {"txt", document},
        {"csv", document},
        {"rtf", document},
        {"key", document},
        {"docx", document},
        {"xlsx", document},
        {"pptx", document},
        {"epub", document},
        {"mobi", document},
        {"pages", document},
        {"numbers", document},
        {"odt", document},
        {"ods", document},
        {"odp", document},
        {"odg", document},
        {"odf", document},

        {"a", developer},
        {"c", developer},
        {"h", developer},
        {"m", developer},
        {"o", developer},
        {"js", developer},
        {"ts", developer},
        {"rs", developer},
        {"py", developer},
        {"go", developer},
        {"kt", developer},
        {"cc", developer},
        {"mm", developer},
        {"rb", developer},
        {"cs", developer},
        {"sh", developer},
        {"so", developer},
        {"mjs", developer},
        {"cjs", developer},
        {"tsx", developer},
        {"jsx", developer},
        {"cpp", developer},
        {"hpp", developer},
        {"php", developer},
        {"yml", developer},
        {"css", developer},
        {"sql", developer},
        {"jar", developer},
        {"pyc", developer},
        {"java", developer},
        {"json", developer},
        {"yaml", developer},
        {"toml", developer},
        {"html", developer},
        {"scss", developer},
        {"wasm", developer},
        {"rlib", developer},
        {"swift", developer},
        {"class", developer},

        {"gz", archive},
        {"xz", archive},
        {"7z", archive},
        {"zip", archive},
        {"tar", archive},
        {"bz2", archive},
        {"zst", archive},
        {"rar", archive},
        {"dmg", archive},
        {"pkg", archive},
        {"iso", archive},
        {"cpgz", archive},
        {"sparseimage", archive},
        {"sparsebundle", archive},
        {"deb", archive},
        {"rpm", archive},
        {"flatpak", archive},
        {"snap", archive},
        {"tgz", archive},

        {"app", app},
        {"exe", app},
        {"ipa", app},
        {"apk", app},
        {"bundle", app},
        {"framework", app},
        {"xcarchive", app},
        {"appimage", app},
    });
    // Plain character order: digits come before letters and a prefix before longer words, so 3gp,
    // 7z, a, aac. The lookup must compare in the same way.
    std::ranges::sort(table, {}, &Extension::ext);
    return table;
}

constexpr auto kTable = make_table();
// Bounds both the length check and the buffer in category_of_name. A longer extension added to the
// table would never match until this grows with it.
constexpr std::size_t kLongestExtension = 12;  // "sparsebundle"

}  // namespace

// For "Backup.tar.GZ" the last dot leaves "GZ", which becomes "gz" and gives archive; "tar" is
// never looked at.
FileCategory category_of_name(std::string_view name) {
    auto dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension, so ".zip" is other, while
    // ".config.json" has a later dot and is looked up as "json".
    if (dot == std::string_view::npos || dot == 0) return FileCategory::other;
    std::string_view ext = name.substr(dot + 1);
    // Must come before the copy below, which would otherwise write past the buffer. It also turns
    // away a name that ends in a dot.
    if (ext.empty() || ext.size() > kLongestExtension) return FileCategory::other;
    char lower[kLongestExtension];
    for (std::size_t i = 0; i < ext.size(); ++i) lower[i] = ascii_lower(ext[i]);
    // The buffer has no terminator, so the view carries the length and covers just the characters
    // copied.
    std::string_view key(lower, ext.size());
    auto it = std::ranges::lower_bound(kTable, key, {}, &Extension::ext);
    // The search gives the first entry not below the key, which need not be equal: "mp5" lands on
    // "mpeg", and "zzz" lands on the end, which must not be read.
    if (it != kTable.end() && it->ext == key) return it->category;
    return FileCategory::other;
}

}  // namespace quillbay
