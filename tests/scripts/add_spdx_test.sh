#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# add-spdx.sh on a scratch tree of sample files: each kind gets the licence line in its own
# comment syntax and in the right place, files that must not change stay byte for byte, and a
# second run changes nothing.
# Usage: add_spdx_test.sh SOURCE_DIR
set -u

script=$1/scripts/add-spdx.sh
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir -p src fuzz/corpus/x data docs

printf '// Does a thing.\nint f();\n' >src/thing.h
printf '#!/bin/sh\n# Runs a thing.\necho hi\n' >run.sh
printf '#!/usr/bin/python3\nprint(1)\n' >tool
printf '<?xml version="1.0"?>\n<svg/>\n' >data/icon.svg
printf '<interface/>\n' >data/window.ui
printf '.TH X 1\n' >data/x.1.in
printf 'project(x)\n' >CMakeLists.txt
printf 'all:\n' >Makefile
printf '# Title\n' >README.md
printf 'GNU GENERAL PUBLIC LICENSE\n' >LICENSE
printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n' >data/copyright
printf 'x (1-1) unstable; urgency=medium\n' >data/changelog.Debian.in
printf 'GET / HTTP/1.1\r\n' >fuzz/corpus/x/request
printf '\211PNG\r\n\032\n\000\000' >docs/picture.png
printf '<!-- SPDX-License-Identifier: CC0-1.0 -->\n<component/>\n' >data/meta.xml
printf 'plain words\n' >notes
chmod 755 run.sh

all="src/thing.h run.sh tool data/icon.svg data/window.ui data/x.1.in CMakeLists.txt Makefile
README.md LICENSE data/copyright data/changelog.Debian.in fuzz/corpus/x/request docs/picture.png
data/meta.xml notes"
unchanged="LICENSE data/copyright data/changelog.Debian.in fuzz/corpus/x/request docs/picture.png
data/meta.xml notes"
for f in $unchanged; do cp "$f" "$f.orig"; done

# shellcheck disable=SC2086
sh "$script" $all >/dev/null || fail "add-spdx.sh failed"

id="SPDX-License-Identifier: GPL-3.0-or-later"
# Each case: the file, the line number and the line expected there.
expect_line() {
    actual=$(sed -n "$2p" "$1")
    [ "$actual" = "$3" ] || fail "$1 line $2 is '$actual', expected '$3'"
}
expect_line src/thing.h 1 "// $id"
expect_line src/thing.h 2 "// Does a thing."
expect_line run.sh 1 "#!/bin/sh"
expect_line run.sh 2 "# $id"
expect_line tool 1 "#!/usr/bin/python3"
expect_line tool 2 "# $id"
expect_line data/icon.svg 1 '<?xml version="1.0"?>'
expect_line data/icon.svg 2 "<!-- $id -->"
expect_line data/window.ui 1 "<!-- $id -->"
expect_line data/x.1.in 1 ".\\\" $id"
expect_line CMakeLists.txt 1 "# $id"
expect_line Makefile 1 "# $id"
expect_line README.md 1 "<!-- $id -->"
[ -x run.sh ] || fail "run.sh lost its execute bit"

for f in $unchanged; do
    cmp -s "$f" "$f.orig" || fail "$f was changed"
done

for f in $all; do cp "$f" "$f.first"; done
# shellcheck disable=SC2086
sh "$script" $all >/dev/null || fail "second add-spdx.sh run failed"
for f in $all; do
    cmp -s "$f" "$f.first" || fail "second run changed $f"
done
# shellcheck disable=SC2086
sh "$script" --check $all >/dev/null || fail "--check finds files lacking the line after a run"

[ "$failures" -eq 0 ] || exit 1
echo "add-spdx checks passed"
