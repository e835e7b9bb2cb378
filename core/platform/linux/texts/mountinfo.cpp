// Each line: id parent major:minor root mount-point options [optional fields...] - type source
// super-options, fields separated by single blanks (blanks inside a field are escaped).

#include "core/platform/linux/texts/mountinfo.hpp"

#include <sys/sysmacros.h>

#include <charconv>
#include <optional>

namespace quillbay::platform {
namespace {

// The lower top for a first digit keeps an escape within one byte: \377 is 255, while \400 would
// not fit.
bool is_octal(char c, char top = '7') {
    return c >= '0' && c <= top;
}

// "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three fitting digits after
// it is copied as it stands. Decoded characters are not read again, so "\134040" gives the four
// characters "\040".
std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1], '3') &&
            is_octal(field[i + 2]) && is_octal(field[i + 3])) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            // The loop's own step takes the fourth character of the escape.
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

template <class Number>
bool read_number(std::string_view text, Number& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be the number: "12x" stops early and fails, as do a minus sign and an
    // overflow.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<std::uint64_t> read_device(std::string_view field) {
    auto colon = field.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    unsigned major = 0, minor = 0;
    if (!read_number(field.substr(0, colon), major) || !read_number(field.substr(colon + 1), minor))
        return std::nullopt;
    // Packs the pair the way st_dev holds it, so the two can be compared directly; 8:1 becomes
    // 2049 with glibc.
    return static_cast<std::uint64_t>(makedev(major, minor));
}

// Exactly one blank between fields, so an empty field (a mount with an empty source) keeps its
// place.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        // "a  b" therefore gives "a", an empty field and "b", and later fields keep their index.
        auto blank = line.find(' ');
        fields.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) return fields;
        line.remove_prefix(blank + 1);
    }
}

std::optional<MountEntry> parse_line(std::string_view line) {
    const auto fields = split_fields(line);
    // Six fixed fields, the separator, then at least the type.
    if (fields.size() < 8) return std::nullopt;
    // The number of optional fields varies, so the type's place has to be searched for. With none,
    // "-" is field 6, the type 7 and the source 8.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    // Refuses a line without a separator as well as one that ends with it.
    if (separator + 1 >= fields.size()) return std::nullopt;
    unsigned id = 0, parent = 0;
    // Both ids are read only to check the line; the entry does not keep them.
    if (!read_number(fields[0], id) || !read_number(fields[1], parent)) return std::nullopt;
    auto device = read_device(fields[2]);
    if (!device) return std::nullopt;
    MountEntry entry;
    entry.device = *device;
    // Decoding waits until the line is split, since a decoded blank would otherwise count as a
    // separator.
    entry.root = unescape(fields[3]);
    entry.mount_point = unescape(fields[4]);
    entry.fs_type = unescape(fields[separator + 1]);
    // A line that ends after the type is still a mount, with an empty source.
    if (separator + 2 < fields.size()) entry.source = unescape(fields[separator + 2]);
    return entry;
}

}  // namespace

std::vector<MountEntry> parse_mountinfo(std::string_view text) {
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        auto newline = text.find('\n');
        // A line that fails to parse is skipped and the following ones are still read.
        if (auto entry = parse_line(text.substr(0, newline))) entries.push_back(std::move(*entry));
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    return entries;
}

}  // namespace quillbay::platform
