#!/usr/bin/env bash
# Checks every tracked .h/.cpp against .clang-format without changing a file.
# Exits non-zero when any file differs; clang-format names the lines.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if ((${#files[@]} == 0)); then
    echo "check-format: no source files" >&2
    exit 1
fi
if "$format" --dry-run --Werror "${files[@]}"; then
    echo "check-format: ${#files[@]} files match .clang-format"
else
    echo "check-format: files differ from .clang-format (see above)" >&2
    exit 1
fi
