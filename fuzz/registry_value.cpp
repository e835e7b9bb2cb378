// Registry values of an Uninstall key: any installer writes them, of any type and length. The
// raw data is decoded, the strings become UTF-8 as the registry reader makes them, and the entry
// is built from the values as the catalogue builds it.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <variant>
#include <vector>

#include "core/platform/portable/registry_value.hpp"
#include "core/platform/portable/uninstall_entry.hpp"
#include "core/text/trim_spaces.hpp"
#include "core/text/utf8.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace quillbay;

namespace {

// UTF-16 to UTF-8 with lone surrogates as U+FFFD, as the Windows layer converts.
std::string utf8_of(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacementCharacter;
        }
        append_utf8(c, out);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    RegistryValues values;
    while (input.remaining_bytes() > 0) {
        const std::size_t which = input.ConsumeIntegralInRange<std::size_t>(0, 7);
        const auto type = input.ConsumeIntegralInRange<std::uint32_t>(0, 12);
        const auto bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 64));
        const auto decoded = decode_registry_value(type, bytes);
        if (!decoded) continue;
        const std::string name = which < std::size(kUninstallValueNames)
                                     ? kUninstallValueNames[which]
                                     : std::string("Publisher");
        if (const auto* units = std::get_if<std::u16string>(&*decoded)) {
            fuzz::require(units->empty() || units->back() != u'\0', "no trailing NUL is kept");
            if (type == static_cast<std::uint32_t>(RegistryType::multi_sz))
                fuzz::require(units->find(u'\0') == std::u16string::npos,
                              "a multi-string's NULs become line feeds");
            values[name] = utf8_of(*units);
        } else {
            fuzz::require(bytes.size() >= 4, "a number has four bytes");
            values[name] = std::get<std::uint32_t>(*decoded);
        }
    }
    if (auto entry = uninstall_entry_from_values("{key}", values)) {
        fuzz::require(
            !entry->display_name.empty() && trim_spaces(entry->display_name) == entry->display_name,
            "a display name is trimmed and never empty");
        if (entry->install_location)
            fuzz::require(!entry->install_location->empty() &&
                              !entry->install_location->starts_with('"') &&
                              !entry->install_location->ends_with('"'),
                          "an install location has no quotes around it");
    }
    return 0;
}
