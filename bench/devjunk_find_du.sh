#!/usr/bin/env bash
# The developer-files answer built from standard tools, for the benchmark: the fixed locations
# that are folders, `find` over the project rule names (depth-limited like the walk, pruned at
# matches and at excluded names, each candidate's marker checked beside it), and one `du -sbl`
# over everything found (-l so a folder inside another found folder is counted again, as the
# program does). A candidate whose marker is missing is pruned here, where the program enters
# it; the generated home holds nothing below such folders, so the answers stay the same. Markers
# are checked as the program checks them: regular files or real folders, readable, not links.
#
# usage: bench/devjunk_find_du.sh HOME     prints "size<TAB>path" lines
set -euo pipefail

# The Linux tables, as the program holds them.
LOCATIONS=(.npm/_cacache .cache/yarn .yarn/berry/cache .local/share/pnpm/store
    .bun/install/cache .cache/deno .nvm/versions .cargo/registry .rustup/toolchains
    .gradle/caches .gradle/wrapper/dists .m2/repository go/pkg/mod .cache/go-build .cache/pip
    .nuget/packages .local/share/NuGet/http-cache .local/share/NuGet/v3-cache .vscode/extensions
    .config/Code/Cache .config/Code/CachedData .config/Code/User/workspaceStorage
    .cache/JetBrains .local/share/docker .docker .cache/ms-playwright .cache/Cypress
    .cache/puppeteer Android/Sdk/system-images .android/avd .cache/unity3d .cache/ccache
    .cache/bazel .cache/uv .cache/pypoetry .cache/composer .cache/node-gyp .cache/electron
    .cache/huggingface)
RULES=(node_modules target .next .nuxt Pods __pycache__ .venv venv DerivedData obj .vs packages
    .pytest_cache .mypy_cache .ruff_cache .tox .angular .svelte-kit .parcel-cache .turbo
    .zig-cache zig-out _build .dart_tool .terraform build .gradle .build .stack-work dist-newstyle
    vendor Library Temp .godot .ipynb_checkpoints CMakeFiles)
EXCLUDED=(.m2 .git .nvm .npm Music .cargo Videos .rustup .gradle Pictures OneDrive .cache
    .local .var snap)

names_expr() {
    local first=1
    for n in "$@"; do
        ((first)) || printf -- '-o\0'
        printf -- '-name\0%s\0' "$n"
        first=0
    done
}
mapfile -d '' RULE_EXPR < <(names_expr "${RULES[@]}")
mapfile -d '' EXCL_EXPR < <(names_expr "${EXCLUDED[@]}")

# Whether a regular file (not a link) of one of the names stands in $dir and may be read.
file_beside() {
    local f
    for f in "$@"; do
        [[ -f $dir/$f && ! -L $dir/$f && -r $dir/$f ]] && return 0
    done
    return 1
}
folder_beside() { [[ -d $dir/$1 && ! -L $dir/$1 && -r $dir/$1 ]]; }
cabal_file_beside() {
    local f
    for f in "$dir"/?*.cabal; do
        [[ -f $f && ! -L $f && -r $f ]] && return 0
    done
    return 1
}
GRADLE=(build.gradle build.gradle.kts settings.gradle settings.gradle.kts)

# Whether a rule claims the candidate folder $1 in the folder $2: the first of its name whose
# marker stands beside it.
claimed() {
    local dir=$2
    case $1 in
        node_modules | .next | .nuxt | .svelte-kit | .parcel-cache | .turbo) file_beside package.json ;;
        target) file_beside Cargo.toml || file_beside pom.xml ;;
        Pods) file_beside Podfile ;;
        venv) file_beside pyvenv.cfg ;;
        obj) file_beside Directory.Build.props || folder_beside ProjectSettings ;;
        packages) file_beside packages.config ;;
        .tox) file_beside tox.ini ;;
        .angular) file_beside angular.json ;;
        .zig-cache | zig-out) file_beside build.zig ;;
        _build) file_beside mix.exs ;;
        .dart_tool) file_beside pubspec.yaml ;;
        .terraform) file_beside .terraform.lock.hcl ;;
        build | .gradle) file_beside "${GRADLE[@]}" ;;
        .build) file_beside Package.swift ;;
        .stack-work) file_beside stack.yaml ;;
        dist-newstyle) file_beside cabal.project || cabal_file_beside ;;
        vendor) [[ ! -e $dir/go.mod && ! -L $dir/go.mod ]] && file_beside composer.json ;;
        Library | Temp) folder_beside ProjectSettings ;;
        .godot) file_beside project.godot ;;
        CMakeFiles) file_beside CMakeCache.txt ;;
        *) true ;;
    esac
}

# The whole find + du answer for one home, as "size<TAB>path" lines.
find_du() {
    local home=$1
    {
        for rel in "${LOCATIONS[@]}"; do
            [[ -d "$home/$rel" ]] && printf '%s\0' "$home/$rel"
        done
        find "$home" -mindepth 1 -maxdepth 6 -type d \
            \( \( "${RULE_EXPR[@]}" \) -prune -print0 -o \( "${EXCL_EXPR[@]}" \) -prune \) |
            while IFS= read -r -d '' p; do
                if claimed "${p##*/}" "${p%/*}"; then printf '%s\0' "$p"; fi
            done
    } | xargs -0 -r du -sbl
}
find_du "$1"

