#!/usr/bin/env bash
# Set-up, build, and either start Rentwick on demo data (run) or run every test (test).
# Works on a fresh Debian 12 machine as root; installs only what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev libssl-dev fonts-liberation fonts-dejavu-core poppler-utils
          clang-format clang-tidy clang-14 libclang-rt-14-dev desktop-file-utils appstream dpkg-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {
    # Optimised, without debug information, which adds about 40 % to the compile time
    # (RW_BUILD_TYPE=RelWithDebInfo brings it back).
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${RW_BUILD_TYPE:-Release}" \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
    cmake --build build -j "$jobs"
}

case "${1:-}" in
run)
    install_missing
    build
    # The demo data folder is seeded with the sample portfolio; the program copies the
    # samples in on its first start there.
    mkdir -p demo-data
    if [ ! -e demo-data/landlord.dat ]; then
        cp -n samples/PropertySample.tmp samples/TenantSample.tmp demo-data/
    fi
    cd demo-data
    exec "$here/build/app/rentwick"
    ;;
test)
    install_missing
    # Every source file as .clang-format lays it out (RW_CHECK_FORMAT=0 skips the check).
    if [ "${RW_CHECK_FORMAT:-1}" = 1 ]; then
        bash scripts/check-format.sh
    fi
    build
    # clang-tidy on the .cpp files this change touched (against origin/main, or the last commit).
    bash scripts/tidy-changed.sh "${RW_TIDY_BASE:-}"
    (cd build && ctest -j "$jobs" --output-on-failure --timeout 300)
    # The plain libraries and their unit tests again under AddressSanitizer and
    # UndefinedBehaviorSanitizer, built by clang together with the fuzz
    # targets, whose seeds in fuzz/corpus are replayed as tests there.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++-14 \
        -DRW_PLAIN_ONLY=ON -DRW_SANITIZE=ON -DRW_FUZZ=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest -j "$jobs" --output-on-failure --timeout 300)
    ;;
*)
    echo "usage: scripts/dev.sh run|test" >&2
    exit 2
    ;;
esac
