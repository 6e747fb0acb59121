#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into scratch directories and checks that exactly the desktop program's files
# land under the prefix's GNU directories, that they agree with each other, and that the
# freedesktop validators (when present) accept the desktop entry and the metainfo.
# Usage: install_test.sh CMAKE BUILD_DIR
set -eu

cmake=$1
build=$2
id=org.linkwise.Linkwise
failures=0
icon_sizes="16 24 32 48 64 128 256"

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Width and height from a PNG's IHDR chunk (bytes 16 to 23, big-endian).
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# The value of KEY in the desktop entry's main group.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1"
}

# A packaging prefix and a private one: every path must follow the prefix.
for prefix in /usr /opt/linkwise; do
    dest=$scratch/dest$(echo "$prefix" | tr / _)
    if ! DESTDIR=$dest "$cmake" --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1; then
        cat "$scratch/log" >&2
        fail "cmake --install --prefix $prefix failed"
        continue
    fi
    root=$dest$prefix

    expected=$( (printf '%s\n' \
        "bin/linkwise" \
        "share/applications/$id.desktop" \
        "share/doc/linkwise/changelog.Debian.gz" \
        "share/doc/linkwise/copyright" \
        "share/icons/hicolor/scalable/apps/$id.svg" \
        "share/lintian/overrides/linkwise" \
        "share/man/man1/linkwise.1.gz" \
        "share/metainfo/$id.metainfo.xml"
        for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done) |
        sort)
    actual=$(cd "$dest" && find . -type f | sed "s|^\./${prefix#/}/||" | sort)
    if [ "$actual" != "$expected" ]; then
        fail "prefix $prefix: installed files differ from the expected set:"
        echo "--- expected"; echo "$expected"; echo "--- installed"; echo "$actual"
    fi

    [ -x "$root/bin/linkwise" ] || fail "prefix $prefix: bin/linkwise is not executable"

    for size in $icon_sizes; do
        png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
        if [ -f "$png" ]; then
            actual_size=$(png_size "$png")
            [ "$actual_size" = "${size}x$size" ] || fail "${size}x$size icon is $actual_size"
        fi
    done
    svg=$root/share/icons/hicolor/scalable/apps/$id.svg
    if [ -f "$svg" ]; then
        grep -q '<svg' "$svg" || fail "scalable icon is not an SVG"
    fi

    desktop=$root/share/applications/$id.desktop
    metainfo=$root/share/metainfo/$id.metainfo.xml
    [ -f "$desktop" ] && [ -f "$metainfo" ] || continue

    # The entry starts the installed binary by name (found on PATH), takes no arguments, and
    # names the icon and window class the program really has.
    [ "$(desktop_key "$desktop" Exec)" = "linkwise" ] || fail "Exec is not the bare program name"
    [ "$(desktop_key "$desktop" Icon)" = "$id" ] || fail "Icon is not $id"
    [ "$(desktop_key "$desktop" StartupWMClass)" = "Linkwise" ] || fail "StartupWMClass is not Linkwise"
    grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $id.desktop"

    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    else
        echo "desktop-file-validate not installed: desktop entry not validated"
    fi
    if command -v appstreamcli >/dev/null 2>&1; then
        appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
    else
        echo "appstreamcli not installed: metainfo not validated"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "install checks passed"
