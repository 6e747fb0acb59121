#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include that crosses the program's layers: each folder of src/ may include only the
# folders its row below names (and the C++ and C libraries), only src/net/'s .cpp files may
# include libcurl's header and only src/gtkpp/'s .cpp files libnotify's. Run by the build on every
# change of a source file, and by a test on a tree made to break the rules. Prints each crossing
# and fails when there is one.
# Usage: check-layers.sh <src folder>
set -eu
src=${1:?usage: check-layers.sh <src folder>}
cd "$src"

# One grep over every file and one awk over its lines: the build runs this on every change.
folders=$(find . -type d | sed 's|^\./||')
find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
    xargs grep -Hn '^[ \t]*#[ \t]*include' /dev/null |
    awk -v folders="$folders" '
BEGIN {
    # folder: the folders of ours it may include (besides itself)
    allowed["text"] = "text"
    allowed["map"] = "map"
    allowed["calc"] = "text map calc"
    allowed["spotlog"] = "text calc spotlog"
    allowed["net"] = "text net"
    allowed["sources"] = "text calc spotlog net sources sources/wsprnet sources/wspr_live"
    allowed["sources/wsprnet"] = "text calc spotlog net sources sources/wsprnet"
    allowed["sources/wspr_live"] = "text calc spotlog net sources sources/wspr_live"
    allowed["gtkpp"] = "text map gtkpp gtkpp/text_editor"
    allowed["gtkpp/text_editor"] = allowed["gtkpp"]
    allowed["store"] = "store"
    allowed["ui"] = "text map calc spotlog net sources sources/wsprnet sources/wspr_live gtkpp " \
                    "gtkpp/text_editor store ui"
    allowed["app"] = "calc ui gtkpp app"
    n = split(folders, list, "\n")
    for (i = 1; i <= n; i++) {
        ours[list[i]] = 1
    }
    failed = 0
}
{
    file = $0
    sub(/:.*/, "", file)
    line = substr($0, length(file) + 2)
    sub(/^[0-9]+:/, "", line)
    if (!match(line, /#[ \t]*include[ \t]*[<"][^>"]*[>"]/)) {
        next
    }
    included = substr(line, RSTART, RLENGTH)
    sub(/^#[ \t]*include[ \t]*[<"]/, "", included)
    sub(/[>"]$/, "", included)
    folder = file
    if (!sub(/\/[^\/]*$/, "", folder)) {
        folder = "."
    }
    if (included ~ /^curl\//) {
        if (file !~ /^net\/.*\.cpp$/) {
            print file ": includes libcurl'"'"'s header <" included "> (only src/net/*.cpp may)"
            failed = 1
        }
        next
    }
    if (included ~ /^libnotify\//) {
        if (file !~ /^gtkpp\/[^\/]*\.cpp$/) {
            print file ": includes libnotify'"'"'s header <" included "> (only src/gtkpp/*.cpp may)"
            failed = 1
        }
        next
    }
    target = included
    if (!sub(/\/[^\/]*$/, "", target) || !(target in ours)) {
        next
    }
    if (target == folder) {
        next
    }
    ok = 0
    n = split(allowed[folder], may, " ")
    for (i = 1; i <= n; i++) {
        if (may[i] == target) {
            ok = 1
        }
    }
    if (!ok) {
        print file ": includes \"" included "\", but " folder "/ may not include " target "/"
        failed = 1
    }
}
END {
    exit failed
}' >&2
