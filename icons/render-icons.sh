#!/usr/bin/env bash
# Renders the PNG sizes from icon.svg (needs rsvg-convert from librsvg2-bin).
# The PNGs are committed, so a build never needs this.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128; do
  rsvg-convert -w "$size" -h "$size" icon.svg -o "${size}x${size}.png"
done
rsvg-convert -w 256 -h 256 icon.svg -o 128x128@2x.png
cp icon.svg ../ui/public/favicon.svg
