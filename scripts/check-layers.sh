#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include that crosses the program's layers: each folder of src/ may include only the
# folders its row below names (and the C++ and C libraries), and only src/net/'s .cpp files may
# include libcurl's header. Run by the build on every change of a source file, and by a test on a
# tree made to break the rules. Usage: check-layers.sh <src folder>
set -eu
src=${1:?usage: check-layers.sh <src folder>}

# folder: the folders of ours it may include (besides itself)
allowed() {
    case $1 in
        text) echo "text" ;;
        calc) echo "text calc" ;;
        spotlog) echo "text calc spotlog" ;;
        net) echo "text net" ;;
        sources) echo "text calc spotlog net sources sources/wsprnet sources/wspr_live" ;;
        sources/wsprnet) echo "text calc spotlog net sources sources/wsprnet" ;;
        sources/wspr_live) echo "text calc spotlog net sources sources/wspr_live" ;;
        gtkpp | gtkpp/text_editor) echo "text gtkpp gtkpp/text_editor" ;;
        ui) echo "text calc spotlog net sources sources/wsprnet sources/wspr_live gtkpp gtkpp/text_editor ui" ;;
        app) echo "ui gtkpp" ;;
        *) echo "" ;;
    esac
}

for file in $(cd "$src" && find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
    folder=${file%/*}
    [ "$folder" = "$file" ] && folder=.
    grep -n '^[[:space:]]*#[[:space:]]*include' "$src/$file" | while IFS= read -r line; do
        included=$(printf '%s\n' "$line" | sed -n 's/.*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p')
        case $included in
            curl/*)
                case $file in
                    net/*.cpp) ;;
                    *) echo "$file: includes libcurl's header <$included> (only src/net/*.cpp may)" ;;
                esac
                ;;
            */*)
                target=${included%/*}
                [ -d "$src/$target" ] || continue
                ok=no
                for a in $(allowed "$folder"); do
                    [ "$a" = "$target" ] && ok=yes
                done
                [ $ok = yes ] || echo "$file: includes \"$included\", but $folder/ may not include $target/"
                ;;
        esac
    done
done >"${TMPDIR:-/tmp}/check-layers.$$"
found="${TMPDIR:-/tmp}/check-layers.$$"
status=0
if [ -s "$found" ]; then
    cat "$found" >&2
    status=1
fi
rm -f "$found"
exit $status
