#!/usr/bin/env bash
# Takes the README's screenshots from the real programs under Xvfb and writes them to
# docs/screenshots/: the main window at 100 % and at 150 % (QT_SCALE_FACTOR=1.5), an invoice
# and an income report (each printed to PDF by rentwick-batch, with the same drawing code as
# the screens, then turned into a PNG by pdftoppm).
#
#   bash scripts/screenshots.sh [BUILD_DIR]      (default build/; display :7, or RW_DISPLAY)
#
# Needs Xvfb, xdotool, ImageMagick (import, convert), pdftoppm and, if present, optipng.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
display="${RW_DISPLAY:-:7}"
out="$here/docs/screenshots"
work="$(mktemp -d)"
pids=()

cleanup() {
    # Only what this script started, by its process id.
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool import convert pdftoppm; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"

# A display of our own, large enough for the window at 150 %.
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1600x1100x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi
export DISPLAY="$display"
# A home and settings of its own: no remembered folder, nothing of the user's touched.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=C.UTF-8
mkdir -p "$HOME"

# The demo folder: the sample portfolio, its files made by a first start of the program
# (stopped once they are there), then a billing period and two payments posted.
demo="$work/demo"
mkdir -p "$demo"
cp "$here/samples/PropertySample.tmp" "$here/samples/TenantSample.tmp" "$demo/"
"$build/app/rentwick" "$demo" >/dev/null 2>&1 &
first=$!
pids+=("$first")
for _ in $(seq 50); do
    [ -s "$demo/landlord.dat" ] && [ -e "$demo/Rprtdata.lst" ] && break
    sleep 0.2
done
sleep 1
kill "$first"
wait "$first" 2>/dev/null || true

batch() { (cd "$demo" && QT_QPA_PLATFORM=offscreen "$build/app/rentwick-batch" "$@"); }
batch print-bills --pdf "$work/invoices.pdf" --post --period "$(date +'%B %Y')" >/dev/null
batch receipt --property OAK12 --amount 850 --reference "Bank transfer" >/dev/null
# The report's period in the data's date order (month first unless set to day first).
for to in "$(date +%m/%d/%Y)" "$(date +%d/%m/%Y)"; do
    batch report income --by property --from 01/01/2000 --to "$to" --charges --receipts \
        --pdf "$work/report.pdf" >/dev/null 2>&1 && break
done
[ -s "$work/report.pdf" ] || { echo "screenshots: the report was not printed" >&2; exit 1; }

# A printed page, at a size that reads well on a web page.
page() {
    pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$1" "$work/page"
    convert "$work/page.png" -trim -bordercolor white -border 20 "$out/$2"
}
page "$work/invoices.pdf" invoice.png
page "$work/report.pdf" report.png

# The main window, started on the demo folder at the given scale; the screenshot is taken of
# that window alone once it shows.
window() {
    local scale="$1" name="$2" pid wid=""
    QT_SCALE_FACTOR="$scale" "$build/app/rentwick" "$demo" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 50); do
        wid="$(xdotool search --all --onlyvisible --pid "$pid" --name '^View Properties$' 2>/dev/null |
            head -1)" || true
        [ -n "$wid" ] && break
        sleep 0.2
    done
    [ -n "$wid" ] || { echo "screenshots: the main window did not show" >&2; exit 1; }
    sleep 1.5
    import -window "$wid" "$out/$name"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
window 1 main-window.png
window 1.5 main-window-150.png

if command -v optipng >/dev/null; then
    optipng -quiet -o2 "$out"/*.png
fi
ls -l "$out"
