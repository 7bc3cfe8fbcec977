#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: the programs
# (which must start), the help files, the launcher entry, the software-centre description
# and the icons; the entry and the description must pass their validators.
set -euo pipefail

build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
id=org.rentwick.Rentwick

cmake --install "$build" --prefix "$prefix" >/dev/null

missing=0
for f in bin/rentwick bin/rentwick-batch bin/guidepane \
         share/rentwick/Help.ini share/rentwick/getting-started/index.html \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; missing=1; }
done
for size in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -e "$png" ]; then
        echo "not installed: icon $size"; missing=1
    # The PNG header's width and height (bytes 17-24), as big-endian numbers.
    elif [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" \
           != "${size}x${size}" ]; then
        echo "icon $size has the wrong size"; missing=1
    fi
done
[ "$missing" = 0 ] || exit 1

# The launcher's Exec and Icon name what was installed.
grep -qx "Exec=rentwick" "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/dev.sh installs it)"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
# Offline, as CI runs; --strict fails on every issue above the pedantic hints (info too).
appstreamcli validate --no-net --strict --pedantic "$prefix/share/metainfo/$id.metainfo.xml"

# The installed programs start and find their help beside them.
export QT_QPA_PLATFORM=offscreen
# Read whole before the match: grep -q stops reading at the first match, and a writer cut
# off by the closed pipe fails the script under pipefail.
version="$("$prefix/bin/rentwick" --version)"
grep -q "^rentwick [0-9]" <<<"$version"
usage="$("$prefix/bin/rentwick-batch" --help)"
grep -q "post-bills" <<<"$usage"
echo "installed files, launcher entry and description are in order"
