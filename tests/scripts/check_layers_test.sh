#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-layers.sh on scratch trees: a tree that keeps the layers passes, and each kind of crossing
# (libcurl's header outside src/net/*.cpp, libnotify's outside src/gtkpp/*.cpp, one source
# including the other, the core including a source, the GTK layer or the map's plain values
# including the core, the user's files including the GTK layer) fails with a line naming the file.
# Usage: check_layers_test.sh SOURCE_DIR
set -u

script=$1/scripts/check-layers.sh
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A small tree that keeps every rule.
make_tree() {
    rm -rf "$scratch/src"
    mkdir -p "$scratch/src/text" "$scratch/src/map" "$scratch/src/calc" "$scratch/src/spotlog" \
        "$scratch/src/net" "$scratch/src/sources/wsprnet" "$scratch/src/sources/wspr_live" \
        "$scratch/src/gtkpp" "$scratch/src/ui" "$scratch/src/store"
    printf '#include <string>\n' >"$scratch/src/text/utf8.h"
    printf '#include <vector>\n' >"$scratch/src/map/map_scene.h"
    printf '#include "map/map_scene.h"\n#include "text/utf8.h"\n' >"$scratch/src/calc/path_map.h"
    printf '#include "map/map_scene.h"\n' >"$scratch/src/gtkpp/world_map.h"
    printf '#include "text/utf8.h"\n' >"$scratch/src/spotlog/spot_lines.h"
    printf '#include <curl/curl.h>\n#include "net/http_client.h"\n' >"$scratch/src/net/http_client.cpp"
    printf '#include <string>\n#include "text/utf8.h"\n' >"$scratch/src/net/http_client.h"
    printf '#include "net/http_client.h"\n#include "spotlog/spot_lines.h"\n' \
        >"$scratch/src/sources/spot_sources.h"
    printf '#include "sources/spot_sources.h"\n' >"$scratch/src/sources/wsprnet/query_url.h"
    printf '#include "sources/spot_sources.h"\n#include "sources/wspr_live/query.h"\n' \
        >"$scratch/src/sources/wspr_live/query.cpp"
    printf '#include <sys/types.h>\n' >"$scratch/src/sources/wspr_live/query.h"
    printf '#include <string>\n#include "text/utf8.h"\n' >"$scratch/src/gtkpp/desktop_notifier.h"
    printf '#include <libnotify/notify.h>\n#include "gtkpp/desktop_notifier.h"\n' \
        >"$scratch/src/gtkpp/desktop_notifier.cpp"
    printf '#include "sources/wsprnet/query_url.h"\n#include "net/http_client.h"\n' \
        >"$scratch/src/ui/u_frmMain.h"
    printf '#include <glib.h>\n#include "store/user_files.h"\n' >"$scratch/src/store/user_files.cpp"
    printf '#include <string>\n' >"$scratch/src/store/user_files.h"
    printf '#include <gtk/gtk.h>\n' >"$scratch/src/gtkpp/form.h"
}

# check <what> <file> <line> <expected message or "">: adds <line> to <file> in a fresh tree and
# runs the script, which must pass when no message is expected and otherwise fail printing it.
check() {
    make_tree
    printf '%s\n' "$3" >>"$scratch/src/$2"
    out=$(sh "$script" "$scratch/src" 2>&1)
    status=$?
    if [ -z "$4" ]; then
        [ $status -eq 0 ] || fail "$1: refused: $out"
    else
        [ $status -ne 0 ] || fail "$1: passed"
        case $out in
            *"$4"*) ;;
            *) fail "$1: said \"$out\", not \"$4\"" ;;
        esac
    fi
}

check "a tree that keeps the layers" text/utf8.h '#include <vector>' ""
check "libcurl in a header of src/net" net/http_client.h '#include <curl/curl.h>' \
    "net/http_client.h: includes libcurl's header <curl/curl.h>"
check "libcurl in the window" ui/u_frmMain.h '#  include <curl/multi.h>' \
    "ui/u_frmMain.h: includes libcurl's header <curl/multi.h>"
check "libcurl in a source" sources/spot_sources.h '#include <curl/curl.h>' \
    "sources/spot_sources.h: includes libcurl's header"
check "libnotify in a header of src/gtkpp" gtkpp/desktop_notifier.h '#include <libnotify/notify.h>' \
    "gtkpp/desktop_notifier.h: includes libnotify's header <libnotify/notify.h>"
check "libnotify in the window" ui/u_frmMain.h '#include <libnotify/notification.h>' \
    "ui/u_frmMain.h: includes libnotify's header <libnotify/notification.h>"
check "wspr.live including the legacy page" sources/wspr_live/query.cpp \
    '#include "sources/wsprnet/query_url.h"' \
    "sources/wspr_live/query.cpp: includes \"sources/wsprnet/query_url.h\", but sources/wspr_live/ may not include sources/wsprnet/"
check "the legacy page including wspr.live" sources/wsprnet/query_url.h \
    '#include "sources/wspr_live/query.h"' \
    "sources/wsprnet/query_url.h: includes \"sources/wspr_live/query.h\""
check "the spot log including a source" spotlog/spot_lines.h \
    '#include "sources/spot_sources.h"' "but spotlog/ may not include sources/"
check "the spot log including the transport" spotlog/spot_lines.h '#include "net/http_client.h"' \
    "but spotlog/ may not include net/"
check "the map's plain values including the core" map/map_scene.h '#include "calc/path_map.h"' \
    "but map/ may not include calc/"
check "the GTK layer including the core" gtkpp/world_map.h '#include "calc/path_map.h"' \
    "but gtkpp/ may not include calc/"
check "the user's files including the GTK layer" store/user_files.cpp '#include "gtkpp/form.h"' \
    "but store/ may not include gtkpp/"
check "the window including the user's files" ui/u_frmMain.h '#include "store/user_files.h"' ""

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
