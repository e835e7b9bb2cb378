// Windows sources of installed applications: the registry's Uninstall keys, read through the view
// each key names, and the WindowsApps folder of packaged applications.

#include "core/platform/app_sources.hpp"

#include <windows.h>

#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"
#include "core/platform/portable/registry_value.hpp"
#include "core/platform/win32/registry.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

using win32::to_utf8;
using win32::to_wide;

// Gathers installed applications from two separate places. For the registry, each Uninstall key is
// opened in its own view, the wanted values of each subkey are decoded into a map, and
// uninstall_entry_from_values decides whether they make an entry. For packaged applications, each
// name in one folder becomes an entry. What cannot be opened is passed over without an error, so
// an empty list does not prove that nothing is installed.
REGSAM access_for(RegistryView view) {
    switch (view) {
        case RegistryView::wow64_64:
            return KEY_READ | KEY_WOW64_64KEY;
        case RegistryView::wow64_32:
            return KEY_READ | KEY_WOW64_32KEY;
        case RegistryView::none:
            break;
    }
    return KEY_READ;
}

HKEY root_key(RegistryRoot root) {
    return root == RegistryRoot::current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// Nothing when the value is missing or decode_registry_value rejects its type or bytes; the caller
// then leaves the name out of the map.
std::optional<RegistryValue> query_value(HKEY key, const std::wstring& name) {
    const auto data = win32::registry_data(key, name);
    if (!data) return std::nullopt;
    auto raw = decode_registry_value(data->type, data->bytes);
    if (!raw) return std::nullopt;
    // wchar_t is 16 bits wide on Windows, so the decoded UTF-16 units are viewed in place instead
    // of copied.
    if (const auto* text = std::get_if<std::u16string>(&*raw))
        return RegistryValue(to_utf8(
            std::wstring_view(reinterpret_cast<const wchar_t*>(text->data()), text->size())));
    return RegistryValue(std::get<std::uint32_t>(*raw));
}

void read_uninstall_key(const UninstallKey& where, std::vector<UninstallEntry>& out) {
    const REGSAM access = access_for(where.view);
    const win32::RegistryKey key =
        win32::open_registry_key(root_key(where.root), to_wide(where.path), access);
    if (!key) return;
    // Built on the first call and kept, so the names are not converted again for every key and
    // subkey.
    static const std::vector<std::pair<std::string, std::wstring>> kNames = [] {
        std::vector<std::pair<std::string, std::wstring>> names;
        for (const char* n : kUninstallValueNames) names.emplace_back(n, to_wide(n));
        return names;
    }();
    for (const std::wstring& subkey_name : win32::registry_subkey_names(key.get())) {
        // The view flag is passed again here, so the subkey is opened in the same view as its
        // parent.
        const win32::RegistryKey subkey = win32::open_registry_key(key.get(), subkey_name, access);
        if (!subkey) continue;
        RegistryValues values;
        for (const auto& [utf8, wide] : kNames)
            if (auto v = query_value(subkey.get(), wide)) values.emplace(utf8, std::move(*v));
        if (auto entry = uninstall_entry_from_values(to_utf8(subkey_name), values))
            out.push_back(std::move(*entry));
    }
}

}  // namespace

// Entries keep the order of db.uninstall_keys and are not compared: an application registered
// under two keys is listed twice.
std::vector<UninstallEntry> registered_applications(const PackageDatabase& db) {
    std::vector<UninstallEntry> out;
    for (const auto& key : db.uninstall_keys) read_uninstall_key(key, out);
    return out;
}

std::vector<PackagedEntry> packaged_app_entries(const PackagedAppFolders& folders) {
    std::vector<PackagedEntry> out;
    if (folders.windows_apps.empty()) return out;
    // Files count as well as folders: the folder holds each application's alias executables.
    list_folder_names(folders.windows_apps, true, [&](std::string_view name, EntryKind) {
        PackagedEntry e;
        e.folder = folders.windows_apps;
        e.name = std::string(name);
        e.path = join_path(folders.windows_apps, name);
        // Aliases are reparse points that cannot be opened as files: read them as they are.
        if (auto m = path_metadata(e.path, false)) e.modified = m->modified;
        // An entry whose metadata cannot be read is still added, with modified left as
        // PackagedEntry sets it.
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace quillbay::platform
