#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Linkwise needs. With no argument: what building, running and
# packaging need (`make build`, `make run`, `make deb`). With --test: that and what the test
# suite and the benchmarks need (`make test`, `make bench`). Given package names: just those
# (the fuzz runner asks for clang that way).
# Idempotent: packages already present are left alone, and apt is not touched at all when
# nothing is missing. Works as root or through sudo.
set -eu

# Compiler and build tools, the libraries' headers (libnotify's for the watch's desktop
# notifications among them), gdk-pixbuf-pixdata for the pictures, rsvg-convert for the theme
# icons, file and dpkg-shlibdeps for CPack's Debian package, the fonts: the window's "Sans" is
# DejaVu Sans, the proportional font its layout is made for (without it fontconfig may pick a
# monospaced one), and the spot log asks for Courier New; and the day and night pictures of the
# world the path map shows.
BUILD_PACKAGES="g++ cmake ninja-build make pkg-config
libgtk2.0-dev libglib2.0-dev-bin libgdk-pixbuf2.0-bin libcurl4-openssl-dev libx11-dev libnotify-dev
librsvg2-bin dpkg-dev file fonts-dejavu-core fonts-liberation xplanet-images"

# GoogleTest and Google Benchmark, the locale sources for the comma-locale test, a virtual X
# display, the accessibility bus for the tests that drive the running program, the freedesktop
# validators, lintian, hardening-check (devscripts) and groff for the package checks, a
# ClickHouse server with a TLS front (stunnel4, openssl for the test CA) that stand in for the
# wspr.live database, and python3-dbusmock's notification service, run on a private session bus
# (dbus) to receive the watch's notifications.
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev locales
xvfb xauth
dbus at-spi2-core libatk-adaptor libgail-common python3-pyatspi python3-dbusmock
appstream desktop-file-utils lintian devscripts groff-base
clickhouse-server stunnel4 openssl"

case "${1:-}" in
    "") PACKAGES=$BUILD_PACKAGES ;;
    --test) PACKAGES="$BUILD_PACKAGES $TEST_PACKAGES" ;;
    *) PACKAGES="$*" ;;
esac

missing=""
for pkg in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $pkg" ;;
    esac
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "install-deps: need root or sudo to install:$missing" >&2
    exit 1
fi

# DPkg::Lock::Timeout waits only for dpkg's lock; the package lists' and the download
# cache's locks fail at once while another apt holds them. Such a step is tried again for up
# to 15 minutes; any other failure ends the script with apt's message.
with_apt_retries() {
    tries=0
    until output=$("$@" 2>&1); do
        case $output in
            *"Could not get lock"*) ;;
            *)
                printf '%s\n' "$output" >&2
                exit 1
                ;;
        esac
        tries=$((tries + 1))
        if [ "$tries" -ge 90 ]; then
            printf '%s\n' "$output" >&2
            exit 1
        fi
        sleep 10
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}

echo "install-deps: installing$missing"
with_apt_retries $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
# shellcheck disable=SC2086
with_apt_retries $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 \
    install -y -qq --no-install-recommends $missing

# Debian's clickhouse-server package enables and starts a system-wide server on a machine run by
# systemd. The tests start servers of their own, so one installed here for them is stopped and
# left disabled; a ClickHouse the machine had before is not touched.
case " $missing " in
    *" clickhouse-server "*)
        if [ -d /run/systemd/system ] && command -v systemctl >/dev/null 2>&1; then
            $SUDO systemctl disable --now clickhouse-server ||
                echo "install-deps: the system's clickhouse-server could not be stopped; the tests do not use it" >&2
        fi
        ;;
esac
