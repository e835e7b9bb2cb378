#!/usr/bin/env bash
# The developer-files answer built from standard tools, for the benchmark: the fixed locations
# that are folders, `find` over the project rule names (depth-limited like the walk, pruned at
# matches and at excluded names, each candidate's marker checked beside it), and one `du -sbl`
# over everything found (-l so a folder inside another found folder is counted again, as the
# program does). A candidate whose marker is missing is pruned here, where the program enters
# it; the generated home holds nothing below such folders, so the answers stay the same.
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
    .zig-cache zig-out _build .dart_tool .terraform)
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
                case ${p##*/} in
                    node_modules | .next | .nuxt | .svelte-kit | .parcel-cache | .turbo) m=package.json ;;
                    target) m=Cargo.toml ;;
                    Pods) m=Podfile ;;
                    venv) m=pyvenv.cfg ;;
                    obj) m=Directory.Build.props ;;
                    packages) m=packages.config ;;
                    .tox) m=tox.ini ;;
                    .angular) m=angular.json ;;
                    .zig-cache | zig-out) m=build.zig ;;
                    _build) m=mix.exs ;;
                    .dart_tool) m=pubspec.yaml ;;
                    .terraform) m=.terraform.lock.hcl ;;
                    *) m= ;;
                esac
                if [[ -z $m || -e ${p%/*}/$m || -L ${p%/*}/$m ]]; then printf '%s\0' "$p"; fi
            done
    } | xargs -0 -r du -sbl
}
find_du "$1"

