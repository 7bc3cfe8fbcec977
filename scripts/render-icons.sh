#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/org.rentwick.Rentwick.svg) into the PNG sizes
# the desktop uses. The PNGs are kept in the tree, so a build needs no SVG renderer; run this
# after changing the SVG (needs rsvg-convert from librsvg2-bin, and optipng if present).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" org.rentwick.Rentwick.svg -o "rentwick-$size.png"
    if command -v optipng >/dev/null; then
        optipng -quiet -o5 "rentwick-$size.png"
    fi
done
