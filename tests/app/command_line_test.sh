#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program answers --help and --version without a display and exits 0; any other argument
# is ignored, so the program goes on to open its window (and, with no display, fails there).
# Usage: command_line_test.sh LINKWISE VERSION
set -u

linkwise=$1
version=$2
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Each case: the arguments, the exit status and the first line expected on standard output.
check() {
    expected_status=$1
    expected_line=$2
    shift 2
    out=$(env -u DISPLAY "$linkwise" "$@" 2>/dev/null)
    status=$?
    first_line=$(printf '%s\n' "$out" | head -n 1)
    [ "$status" -eq "$expected_status" ] || fail "linkwise $*: exit status $status, expected $expected_status"
    [ "$first_line" = "$expected_line" ] || fail "linkwise $*: printed '$first_line', expected '$expected_line'"
}

check 0 "Usage: linkwise [--help | --version]" --help
check 0 "linkwise $version" --version
check 0 "Usage: linkwise [--help | --version]" --verbose --help
check 0 "linkwise $version" --version --help
# Not ours: ignored, so the program tries the display.
check 1 "" --helpme
check 1 "" -h

[ "$failures" -eq 0 ] || exit 1
echo "command line checks passed"
