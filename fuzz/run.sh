#!/usr/bin/env bash
# Runs fuzz targets for a set time: fuzz/run.sh TARGET|all [SECONDS]
# (default 600 s each; "all" runs every target, one after another). Builds the fuzz
# configuration in build-fuzz (clang, ASan/UBSan) when needed. New inputs go to a
# scratch folder outside the tree (RW_FUZZ_WORK, default /tmp/rw-fuzz-work/TARGET), which
# starts from the seeds in fuzz/corpus/TARGET; a crash leaves its input there too.
# Each run is niced: the machines are shared.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

target=${1:-}
seconds=${2:-600}
build=${RW_FUZZ_BUILD:-build-fuzz}
work=${RW_FUZZ_WORK:-/tmp/rw-fuzz-work}
if [ -z "$target" ]; then
    echo "usage: fuzz/run.sh TARGET|all [SECONDS]" >&2
    echo "targets: $(cd fuzz/corpus && echo *)" >&2
    exit 2
fi

if [ "$target" = all ]; then
    mapfile -t targets < <(cd fuzz/corpus && ls)
else
    targets=("$target")
fi
for t in "${targets[@]}"; do
    if [ ! -d "fuzz/corpus/$t" ]; then
        echo "run.sh: no target $t (no fuzz/corpus/$t)" >&2
        exit 2
    fi
done

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++-14 \
        -DRW_PLAIN_ONLY=ON -DRW_SANITIZE=ON -DRW_FUZZ=ON >/dev/null
fi
nice -n 19 cmake --build "$build" -j 2 --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
    corpus="$work/$t"
    mkdir -p "$corpus" "$corpus/crashes"
    echo "== $t: ${seconds} s, corpus $corpus"
    # The scratch corpus first (where new inputs are written), the seeds second (read only).
    nice -n 19 "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$corpus/crashes/" "$corpus" "fuzz/corpus/$t" || status=1
done
exit $status
