// Windows sources of installed applications: the registry's Uninstall keys, read through the view
// each key names, and the WindowsApps folder of packaged applications.

#include "core/platform/app_sources.hpp"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"
#include "core/platform/portable/registry_value.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

using win32::to_utf8;
using win32::to_wide;

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using OpenKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

OpenKey open_key(HKEY parent, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return nullptr;
    return OpenKey(key);
}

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

std::optional<RegistryValue> query_value(HKEY key, const std::wstring& name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<std::uint8_t> data;
    // An installer may rewrite the value between the two calls; read again at its new size.
    for (int attempt = 0;; ++attempt) {
        data.resize(size);
        DWORD got = size;
        LSTATUS rc = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                      data.empty() ? nullptr : data.data(), &got);
        if (rc == ERROR_MORE_DATA && attempt < 4) {
            size = got;
            continue;
        }
        if (rc != ERROR_SUCCESS) return std::nullopt;
        data.resize(got);
        break;
    }
    auto raw = decode_registry_value(type, data);
    if (!raw) return std::nullopt;
    if (const auto* text = std::get_if<std::u16string>(&*raw))
        return RegistryValue(to_utf8(
            std::wstring_view(reinterpret_cast<const wchar_t*>(text->data()), text->size())));
    return RegistryValue(std::get<std::uint32_t>(*raw));
}

void read_uninstall_key(const UninstallKey& where, std::vector<UninstallEntry>& out) {
    const REGSAM access = access_for(where.view);
    OpenKey key = open_key(root_key(where.root), to_wide(where.path), access);
    if (!key) return;
    static const std::vector<std::pair<std::string, std::wstring>> kNames = [] {
        std::vector<std::pair<std::string, std::wstring>> names;
        for (const char* n : kUninstallValueNames) names.emplace_back(n, to_wide(n));
        return names;
    }();
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];  // a key name has at most 255 characters
        DWORD length = static_cast<DWORD>(std::size(name));
        LSTATUS rc =
            RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;  // a name that cannot be read: passed over
        if (rc != ERROR_SUCCESS) break;       // the end of the list, or the key went away
        std::wstring subkey_name(name, length);
        OpenKey subkey = open_key(key.get(), subkey_name, access);
        if (!subkey) continue;
        RegistryValues values;
        for (const auto& [utf8, wide] : kNames)
            if (auto v = query_value(subkey.get(), wide)) values.emplace(utf8, std::move(*v));
        if (auto entry = uninstall_entry_from_values(to_utf8(subkey_name), values))
            out.push_back(std::move(*entry));
    }
}

}  // namespace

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
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace quillbay::platform
