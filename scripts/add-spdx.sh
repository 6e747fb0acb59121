#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" atop source, script and
# build files, in each file's own comment syntax: after a "#!" line or an XML declaration,
# else as the first line. Files that already carry an SPDX line anywhere in their first ten
# lines are left alone, so running it again changes nothing. Skipped: binary files, LICENSE,
# fuzz corpus inputs and data files whose format has no comments (copyright, changelog) or
# gives comments a meaning (lintian overrides).
# Usage: scripts/add-spdx.sh [--check] [file...]   (default: every file git tracks)
# --check changes nothing and lists the files that lack the line; exit 1 when there are any.
set -eu

LICENSE_ID="GPL-3.0-or-later"
check_only=0
if [ "${1:-}" = "--check" ]; then
    check_only=1
    shift
fi

# The comment syntax for a file, or nothing when it takes no licence line.
comment_style() {
    case "$1" in
        LICENSE | */LICENSE | fuzz/corpus/* | */copyright | copyright | *changelog.Debian* | *.lintian-overrides)
            return 0 ;;
        *.c | *.cpp | *.cc | *.h | *.hpp) echo slashes ;;
        *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | Makefile | */Makefile | \
            .gitignore | */.gitignore | .clang-format | *.desktop | *.dict | *.yml | *.yaml)
            echo hash ;;
        *.xml | *.xml.in | *.ui | *.svg | *.md) echo xml ;;
        *.[1-8] | *.[1-8].in) echo roff ;;
        *) if head -n 1 "$1" | grep -q '^#!'; then echo hash; fi ;;
    esac
}

add_line() {
    file=$1
    style=$2
    case "$style" in
        slashes) line="// SPDX-License-Identifier: $LICENSE_ID" ;;
        hash) line="# SPDX-License-Identifier: $LICENSE_ID" ;;
        xml) line="<!-- SPDX-License-Identifier: $LICENSE_ID -->" ;;
        roff) line=".\\\" SPDX-License-Identifier: $LICENSE_ID" ;;
    esac
    tmp=$(mktemp)
    # A "#!" line and an XML declaration must stay first.
    LINE=$line awk 'NR == 1 && (/^#!/ || /^<\?xml/) { print; print ENVIRON["LINE"]; next }
                    NR == 1 { print ENVIRON["LINE"] }
                    { print }' "$file" >"$tmp"
    # Written through the old file, so its mode stays as it was.
    cat "$tmp" >"$file"
    rm -f "$tmp"
}

if [ $# -eq 0 ]; then
    cd "$(dirname "$0")/.."
    set -- $(git ls-files)
fi

lacking=0
for file in "$@"; do
    [ -f "$file" ] && [ -s "$file" ] || continue
    # grep -I takes a file with NUL bytes for binary and finds nothing in it.
    grep -Iq . "$file" || continue
    head -n 10 "$file" | grep -q 'SPDX-License-Identifier:' && continue
    style=$(comment_style "$file")
    [ -n "$style" ] || continue
    if [ "$check_only" -eq 1 ]; then
        echo "$file"
        lacking=1
    else
        add_line "$file" "$style"
        echo "add-spdx: $file"
    fi
done

[ "$lacking" -eq 0 ]
