#pragma once
// The package manager's database texts: the status file's stanzas and a package's file list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

struct DpkgPackage {
    std::string name;
    std::string version;
    std::string architecture;
    std::optional<std::uint32_t> installed_size_kib;
    std::string state;  // the Status field's last word: "installed", "config-files", ...
    bool essential = false;
    std::string priority;  // "required", "important", "optional"...; empty when absent
};

// A status file read piece by piece: each line goes in (without its line feed), and the line that
// ends a stanza naming a package brings it out. A database of any size then takes no more memory
// than one stanza.
class DpkgStanzaReader {
  public:
    std::optional<DpkgPackage> line(std::string_view line);
    // The last stanza, when the text does not end with an empty line.
    std::optional<DpkgPackage> finish();

  private:
    DpkgPackage current_;
};

// Every stanza of a status file's text that names a package, in file order, whatever its state.
// A malformed Installed-Size counts as absent; a stanza whose Status flag is not "ok" (the package
// is broken half way) keeps an empty state.
std::vector<DpkgPackage> parse_dpkg_stanzas(std::string_view text);

// The installed packages of a status file's text, in file order. Stanzas that are not installed
// (removed, half-installed, config files only) or lack a name are passed over.
std::vector<DpkgPackage> parse_dpkg_status(std::string_view text);

// The same text's packages that were removed with their configuration kept (state
// "config-files"): their data is left behind on purpose, and the database still names them.
std::vector<DpkgPackage> removed_with_config(const std::vector<DpkgPackage>& stanzas);

// The forms a path may take in file lists: the path itself, then, where /bin, /sbin and /lib are
// links into /usr (a merged /usr), its other form ("/usr/bin/x" and "/bin/x").
std::vector<std::string> dpkg_path_forms(std::string_view path);

// The lines of a package's file list, in list order (empty lines left out).
std::vector<std::string_view> file_list_lines(std::string_view list_text);

// The desktop files a package's file list puts directly in `applications_dir`, in list order.
std::vector<std::string> desktop_files_in_list(std::string_view list_text,
                                               std::string_view applications_dir);

}  // namespace quillbay::platform
