#!/bin/sh
# Installs the Debian packages that building, running and testing Linkwise need,
# or, given package names, just those (the fuzz runner asks for clang that way).
# Idempotent: packages already present are left alone, and apt is not touched at all
# when nothing is missing. Works as root or through sudo.
set -eu

PACKAGES="g++ cmake ninja-build make pkg-config
libgtk2.0-dev libglib2.0-dev-bin libgdk-pixbuf2.0-bin libcurl4-openssl-dev libx11-dev
libgtest-dev libgmock-dev libbenchmark-dev locales
xvfb xauth fonts-liberation
dbus at-spi2-core libatk-adaptor libgail-common python3-pyatspi
appstream desktop-file-utils dpkg-dev"

if [ $# -gt 0 ]; then
    PACKAGES="$*"
fi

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

echo "install-deps: installing$missing"
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
