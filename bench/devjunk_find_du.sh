#!/usr/bin/env bash
# The developer-files answer built from standard tools, for the benchmark: the fixed locations
# that are folders, `find` over the project rule names (depth-limited like the walk, pruned at
# matches and at excluded names, each candidate's marker checked beside it), and one `du -sbl`
# over everything found. A folder lying inside a fixed location, or holding one, is left out, as
# the program reports the fixed location alone. A candidate whose marker is missing is pruned
# here, where the program enters it; the generated home holds nothing below such folders, so the
# answers stay the same. Markers are checked as the program checks them: regular files or real
# folders, readable, not links. A folder holding a regular pyvenv.cfg of at most 64 KiB is a
# virtual environment: find reports the file and the folder above it is taken, which reaches
# environments down to five levels (the program looks six down; the generated home has none that
# deep), and conda's environments are the folders of ~/miniconda3/envs, ~/anaconda3/envs and
# ~/.conda/envs holding conda-meta/history.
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

# The paths read (NUL-separated) less those lying inside one of the fixed locations given, or
# holding one, other than that location itself.
one_per_tree() {
    awk -v RS='\0' -v ORS='\0' -v fixed="$(printf '%s\n' "$@")" '
        BEGIN { n = split(fixed, f, "\n") }
        {
            for (i = 1; i <= n; i++) {
                if (f[i] == "" || $0 == f[i]) continue
                if (index($0, f[i] "/") == 1 || index(f[i], $0 "/") == 1) next
            }
            if (!seen[$0]++) print
        }'
}

# The whole find + du answer for one home, as "size<TAB>path" lines.
find_du() {
    local home=$1
    local fixed=()
    for rel in "${LOCATIONS[@]}"; do
        [[ -d "$home/$rel" ]] && fixed+=("$home/$rel")
    done
    {
        printf '%s\0' "${fixed[@]}"
        find "$home" -mindepth 1 -maxdepth 6 \
            \( -type d \( \( "${RULE_EXPR[@]}" \) -prune -print0 -o \( "${EXCL_EXPR[@]}" \) -prune \) \) \
            -o \( -name pyvenv.cfg -type f -size -65537c -readable -printf 'V%h\0' \) |
            while IFS= read -r -d '' p; do
                if [[ $p == V* ]]; then
                    if [[ ${p#V} != "$home" ]]; then printf '%s\0' "${p#V}"; fi
                elif claimed "${p##*/}" "${p%/*}"; then
                    printf '%s\0' "$p"
                elif [[ -f $p/pyvenv.cfg && ! -L $p/pyvenv.cfg && -r $p/pyvenv.cfg ]]; then
                    printf '%s\0' "$p"  # named like build output, but an environment
                fi
            done
        for d in "$home"/{miniconda3,anaconda3,.conda}/envs/*; do
            if [[ -d $d && ! -L $d && -f $d/conda-meta/history && ! -L $d/conda-meta/history ]]; then
                printf '%s\0' "$d"
            fi
        done
    } | one_per_tree "${fixed[@]}" | xargs -0 -r du -sbl
}
find_du "$1"

