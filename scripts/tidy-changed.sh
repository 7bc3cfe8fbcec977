#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy, warnings as errors) on the .cpp files changed since
# a base: the first argument, else the merge base with origin/main when HEAD is not on it,
# else HEAD~1 (the last commit). Files that are not in build/compile_commands.json (not
# built in this configuration) are left out.
# Usage: scripts/tidy-changed.sh [BASE] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tidy=${CLANG_TIDY:-clang-tidy}
build=${2:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy-changed: no $build/compile_commands.json; configure the build first" >&2
    exit 1
fi

base=${1:-}
if [ -z "$base" ]; then
    base=$(git merge-base HEAD origin/main 2>/dev/null) || base=""
    # On main itself (as in a fresh clone) the change is the last commit.
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse --verify -q HEAD~1) || {
            echo "tidy-changed: no base to compare with (a single commit); nothing to check"
            exit 0
        }
    fi
fi

# Changed since the base, committed or not, and still present.
mapfile -t changed < <( { git diff --name-only --diff-filter=d "$base" -- '*.cpp';
                          git ls-files --others --exclude-standard -- '*.cpp'; } | sort -u)
files=()
for f in "${changed[@]}"; do
    if [ -f "$f" ] && grep -qF "\"$PWD/$f\"" "$build/compile_commands.json"; then
        files+=("$f")
    fi
done
if ((${#files[@]} == 0)); then
    echo "tidy-changed: no changed .cpp file since ${base:0:12}"
    exit 0
fi
echo "tidy-changed: ${#files[@]} file(s) since ${base:0:12}: ${files[*]}"
jobs=$(nproc 2>/dev/null || echo 2)
if printf '%s\0' "${files[@]}" | xargs -0 -n 2 -P "$jobs" "$tidy" -p "$build" --quiet; then
    echo "tidy-changed: clean"
else
    echo "tidy-changed: warnings above (every check in .clang-tidy counts as an error)" >&2
    exit 1
fi
