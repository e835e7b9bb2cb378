#pragma once
// Fixture layouts of what package managers deploy, as the Linux readers find them: a Flatpak
// installation's application folder and a mounted snap, made small in a test's own tree.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_tree.hpp"

namespace quillbay::testing {

inline std::string write_text_file(const std::string& path, const std::string& text,
                                   int mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    return path;
}

// <installation>/<id>/current -> x86_64/stable, stable/active -> the deployment, which holds the
// metadata, the exported menu entry and `payload` bytes of files. Answers the app's folder.
inline std::string make_flatpak(const TempTree& tree, const std::string& installation,
                                const std::string& id, const std::string& name,
                                const std::string& command, std::size_t payload) {
    const std::string app = installation + "/" + id;
    const std::string deploy = app + "/x86_64/stable/0123abcd";
    write_text_file(tree.path(deploy + "/metadata"),
                    "[Application]\nname=" + id +
                        "\nruntime=org.example.Platform/x86_64/1\ncommand=" + command + "\n");
    write_text_file(tree.path(deploy + "/export/share/applications/" + id + ".desktop"),
                    "[Desktop Entry]\nType=Application\nName=" + name +
                        "\nExec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=" +
                        command + " " + id + "\nStartupWMClass=" + command + "-window\n");
    tree.file(deploy + "/files/bin/" + command, payload);
    tree.symlink(app + "/x86_64/stable/active", "0123abcd");
    tree.symlink(app + "/current", "x86_64/stable");
    return tree.path(app);
}

// <snap dir>/<name>/current -> <revision>, the revision holding its description, a menu entry
// and `payload` bytes. Answers the snap's folder.
inline std::string make_snap(const TempTree& tree, const std::string& snap_dir,
                             const std::string& name, const std::string& yaml,
                             const std::string& entry_name, std::size_t payload) {
    const std::string snap = snap_dir + "/" + name;
    write_text_file(tree.path(snap + "/42/meta/snap.yaml"), yaml);
    if (!entry_name.empty())
        write_text_file(tree.path(snap + "/42/meta/gui/" + name + ".desktop"),
                        "[Desktop Entry]\nType=Application\nName=" + entry_name + "\nExec=" + name +
                            " %U\nIcon=${SNAP}/meta/gui/icon.png\n");
    tree.file(snap + "/42/usr/lib/" + name + ".bin", payload);
    tree.symlink(snap + "/current", "42");
    return tree.path(snap);
}

}  // namespace quillbay::testing
