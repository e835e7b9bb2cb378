/*
 * Turns dpkg's status database and file lists into packages and paths. DpkgStanzaReader gathers
 * fields into one pending package until a blank line, or finish() at the end of the text, hands it
 * out and starts afresh; parse_dpkg_stanzas drives it over a whole text. Two filters then pick
 * packages by the state word: parse_dpkg_status starts from raw text, removed_with_config from
 * stanzas already parsed. The file-list functions share no state with the reader.
 */
#include "core/platform/linux/texts/dpkg_status.hpp"

#include <charconv>
#include <utility>

#include "core/platform/linux/texts/text_fields.hpp"

namespace quillbay::platform {
namespace {

using texts::trim;

// "want flag state": only the state word says whether the files are on disk, and only with the
// flag "ok" is that state settled.
std::string state_of(std::string_view status) {
    auto words = texts::split_blanks(status);
    // "deinstall ok config-files" yields "config-files"; "install reinstreq half-installed" yields
    // an empty string, which neither filter below matches.
    if (words.size() != 3 || words[1] != "ok") return {};
    return std::string(words[2]);
}

std::optional<std::uint32_t> parse_kib(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12 kB" would read as 12
    // without the check on the end. A value too large for 32 bits sets ec.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<DpkgPackage> DpkgStanzaReader::line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tested before front() is used below, which needs a character. Further blank lines in a row
    // find no name pending and bring out nothing.
    if (trim(line).empty()) return finish();
    // Continuation lines belong to multi-line fields none of which is read here.
    if (line.front() == ' ' || line.front() == '\t') return std::nullopt;
    // Only the first colon splits, so "Version: 1:2.3-1" keeps its epoch and gives "1:2.3-1".
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view field = line.substr(0, colon);
    std::string_view value = trim(line.substr(colon + 1));
    if (field == "Package")
        current_.name = value;
    else if (field == "Version")
        current_.version = value;
    else if (field == "Architecture")
        current_.architecture = value;
    else if (field == "Status")
        current_.state = state_of(value);
    else if (field == "Installed-Size")
        current_.installed_size_kib = parse_kib(value);
    else if (field == "Essential")
        current_.essential = value == "yes";
    else if (field == "Priority")
        current_.priority = value;
    return std::nullopt;
}

std::optional<DpkgPackage> DpkgStanzaReader::finish() {
    // The pending package is reset even when it turns out to have no name, so its fields cannot
    // leak into the next stanza.
    DpkgPackage done = std::exchange(current_, DpkgPackage{});
    if (done.name.empty()) return std::nullopt;
    return done;
}

std::vector<DpkgPackage> parse_dpkg_stanzas(std::string_view text) {
    std::vector<DpkgPackage> packages;
    DpkgStanzaReader reader;
    while (!text.empty()) {
        auto end = text.find('\n');
        if (auto p = reader.line(text.substr(0, end))) packages.push_back(std::move(*p));
        // npos + 1 would wrap to 0 and read the same text for ever, so the last line sets an empty
        // view instead.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    if (auto p = reader.finish()) packages.push_back(std::move(*p));
    return packages;
}

std::vector<DpkgPackage> parse_dpkg_status(std::string_view text) {
    std::vector<DpkgPackage> installed;
    // The parsed vector is a temporary that lives as long as the loop, so its packages can be
    // moved out.
    for (auto& p : parse_dpkg_stanzas(text))
        if (p.state == "installed") installed.push_back(std::move(p));
    return installed;
}

std::vector<DpkgPackage> removed_with_config(const std::vector<DpkgPackage>& stanzas) {
    std::vector<DpkgPackage> removed;
    for (const auto& p : stanzas)
        if (p.state == "config-files") removed.push_back(p);
    return removed;
}

// The views own nothing: the text behind list_text has to outlive the result.
std::vector<std::string_view> file_list_lines(std::string_view list_text) {
    std::vector<std::string_view> lines;
    texts::for_each_line(list_text, [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    });
    return lines;
}

std::vector<std::string> desktop_files_in_list(std::string_view list_text,
                                               std::string_view applications_dir) {
    // "/usr/share/applications/" loses its final slash, so the character after the prefix in a
    // matching line is the separator.
    while (applications_dir.size() > 1 && applications_dir.back() == '/')
        applications_dir.remove_suffix(1);
    std::vector<std::string> files;
    while (!list_text.empty()) {
        auto end = list_text.find('\n');
        std::string_view line = list_text.substr(0, end);
        list_text = end == std::string_view::npos ? std::string_view{} : list_text.substr(end + 1);
        // The length test comes first because it makes the index in the third test valid. That
        // third test turns away "/usr/share/applications-old/x.desktop", which shares the prefix
        // but not the folder.
        if (line.size() <= applications_dir.size() + 1 || !line.starts_with(applications_dir) ||
            line[applications_dir.size()] != '/' || !line.ends_with(".desktop"))
            continue;
        std::string_view name = line.substr(applications_dir.size() + 1);
        // Entries in subfolders, such as "kde/x.desktop", are left out.
        if (name.find('/') != std::string_view::npos) continue;
        files.emplace_back(line);
    }
    return files;
}

std::vector<std::string> dpkg_path_forms(std::string_view path) {
    std::vector<std::string> forms{std::string(path)};
    // The closing slash keeps "/bin/" from matching "/binary". At most one name matches, so the
    // result holds one or two forms: "/usr/lib/x" adds "/lib/x", while "/usr/share/x" stays alone.
    for (std::string_view top : {"/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/"}) {
        if (path.starts_with(top)) {
            forms.push_back("/usr" + std::string(path));
        } else if (path.starts_with("/usr") && path.substr(4).starts_with(top)) {
            forms.emplace_back(path.substr(4));
        }
    }
    return forms;
}

}  // namespace quillbay::platform
