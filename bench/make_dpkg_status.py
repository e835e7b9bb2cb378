#!/usr/bin/env python3
"""A package database of COUNT packages for the applications commands' bench: dpkg's status file
(installed packages, every tenth removed with its configuration kept) and file lists for a few of
them, as dpkg lays them out in its info folder; plus the menu entries and programs those lists name.

    bench/make_dpkg_status.py FOLDER [COUNT]

FOLDER gets dpkg/status, dpkg/info/*.list, usr/share/applications and usr/bin; COUNT defaults to
1,000,000. Nothing outside FOLDER is written.
"""
import os
import sys

folder = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
dpkg = os.path.join(folder, "dpkg")
info = os.path.join(dpkg, "info")
apps = os.path.join(folder, "usr/share/applications")
bin_dir = os.path.join(folder, "usr/bin")
for d in (info, apps, bin_dir):
    os.makedirs(d, exist_ok=True)

with open(os.path.join(dpkg, "status"), "w") as status:
    for i in range(count):
        name = f"pkg{i:07d}"
        state = "deinstall ok config-files" if i % 10 == 9 else "install ok installed"
        status.write(
            f"Package: {name}\nStatus: {state}\nPriority: optional\nSection: misc\n"
            f"Installed-Size: {i % 5000}\nMaintainer: Bench <bench@example.org>\n"
            f"Architecture: amd64\nVersion: 1.{i % 97}-1\n"
            f"Description: generated package {i}\n a longer description line of the package\n\n"
        )

# One package in a thousand installs an application with a menu entry and a program.
for i in range(0, count, 1000):
    name = f"pkg{i:07d}"
    program = os.path.join(bin_dir, name)
    entry = os.path.join(apps, name + ".desktop")
    with open(program, "w") as f:
        f.write("#!/bin/sh\n")
    os.chmod(program, 0o755)
    with open(entry, "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=App {i}\nExec={program} %U\n")
    with open(os.path.join(info, name + ".list"), "w") as f:
        # The bench mounts the generated folder over /usr/share/applications: lists name it there.
        f.write(f"/.\n{bin_dir}\n{program}\n/usr/share/applications/{name}.desktop\n")
