#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree into a scratch directory and checks it as a Debian
# maintainer would: lintian with no error or warning, a hardened binary, no library linked in
# vain, a manual page that groff renders without a warning, and the build's version in the
# program, the changelog, the manual page and the AppStream release.
# Usage: package_test.sh CPACK BUILD_DIR DEB_VERSION fortified|unfortified
set -eu

cpack=$1
build=$2
version=$3
fortify=$4
upstream_version=${version%-*}
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
deb=$scratch/out/linkwise_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    ls -l "$scratch/out" >&2
    echo "FAIL: no package named $(basename "$deb")" >&2
    exit 1
fi

# Every tag is shown; errors and warnings fail, info and pedantic tags are for the reader.
if ! lintian --fail-on error,warning --display-info --pedantic "$deb"; then
    fail "lintian reports errors or warnings"
fi

# What the program needs at run time beyond what it links: libcurl, loaded by name on the first
# download, the system's certificate store that wspr.live's certificate is checked against, and
# the proportional font the window is laid out for; and libnotify, which it links, for the band
# watch's notifications.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libcurl4 ca-certificates fonts-dejavu-core libnotify4; do
    case ", $depends," in
        *", $needed "* | *", $needed,"*) ;;
        *) fail "the package does not depend on $needed: $depends" ;;
    esac
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/linkwise

if [ "$fortify" = fortified ]; then
    hardening-check --nocfprotection "$program" || fail "hardening-check finds a protection missing"
else
    hardening-check --nocfprotection --nofortify "$program" || fail "hardening-check finds a protection missing"
fi

# ldd lists the libraries the program is linked with but never calls.
unused=$(ldd -u -r "$program" 2>&1 | grep '^[[:space:]]*/' || true)
[ -z "$unused" ] || fail "linked but unused: $unused"

[ "$("$program" --version)" = "linkwise $upstream_version" ] ||
    fail "the packaged program does not say it is version $upstream_version"

man_page=$root/usr/share/man/man1/linkwise.1.gz
if [ -f "$man_page" ]; then
    zcat "$man_page" >"$scratch/linkwise.1"
    groff -ww -man -Tutf8 -z "$scratch/linkwise.1" 2>"$scratch/groff.log" || fail "groff fails on the manual page"
    if [ -s "$scratch/groff.log" ]; then
        cat "$scratch/groff.log" >&2
        fail "groff warns about the manual page"
    fi
    grep -q "^\.TH LINKWISE 1 .*\"Linkwise $upstream_version\"" "$scratch/linkwise.1" ||
        fail "the manual page's header does not name version $upstream_version"
else
    fail "no compressed manual page in the package"
fi

changelog=$root/usr/share/doc/linkwise/changelog.Debian.gz
if [ -f "$changelog" ]; then
    logged=$(zcat "$changelog" | dpkg-parsechangelog -l- -SVersion)
    [ "$logged" = "$version" ] || fail "changelog's latest version is $logged, not $version"
else
    fail "no changelog.Debian.gz in the package"
fi

metainfo=$root/usr/share/metainfo/org.linkwise.Linkwise.metainfo.xml
grep -q "<release version=\"$upstream_version\"" "$metainfo" ||
    fail "the AppStream metainfo has no release entry for $upstream_version"

[ "$failures" -eq 0 ] || exit 1
echo "package checks passed: $(basename "$deb")"
