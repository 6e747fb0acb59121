#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Re-renders the verdict pictures and the window icon in resources/ from their SVG sources.
# Run by hand after editing an SVG; the build only embeds the PNGs. Needs rsvg-convert
# (librsvg2-bin) and ImageMagick's convert and identify.
set -eu

resources="$(cd "$(dirname "$0")/../resources" && pwd)"

for tool in rsvg-convert convert identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "render-pictures: $tool is missing (install librsvg2-bin and imagemagick)" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The window layout shows the pictures at their natural size, so they must be exactly the
# size of their controls and keep the alpha channel that lets the window show through.
for name in verdict_no verdict_maybe verdict_yes; do
    rsvg-convert --width 100 --height 90 --output "$work/$name.png" "$resources/$name.svg"
    convert "$work/$name.png" -strip -define png:exclude-chunks=date,time \
        "PNG32:$resources/$name.png"
done

# The window icon is a 24-bit picture: no alpha, so it is flattened onto white.
rsvg-convert --width 48 --height 48 --output "$work/linkwise_icon.png" "$resources/linkwise_icon.svg"
convert "$work/linkwise_icon.png" -background white -alpha remove -alpha off -strip \
    -define png:exclude-chunks=date,time "PNG24:$resources/linkwise_icon.png"

# Refuse to leave pictures behind that the window would show wrongly.
check() {
    actual="$(identify -format '%wx%h %[channels]' "$resources/$1")"
    if [ "$actual" != "$2" ]; then
        echo "render-pictures: $1 is '$actual', expected '$2'" >&2
        exit 1
    fi
    echo "$1: $actual"
}
check verdict_no.png "100x90 srgba"
check verdict_maybe.png "100x90 srgba"
check verdict_yes.png "100x90 srgba"
check linkwise_icon.png "48x48 srgb"
