#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the speed measurements that bench/README.md reports, in one go under one Xvfb, each beside
# its peer: start-up and idle memory, row extraction against sed, Get log against curl.
# Usage: sh bench/run.sh [BUILD_DIR]    (default: build-bench, configured as a Release build)
# Needs xvfb-run, sed and curl. Takes about two minutes; keep the machine otherwise quiet.
set -eu

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINKWISE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target linkwise startup_memory minimal_gtk2_window minimal_gtk2_label \
    minimal_gtk2_label_curl bench_row_extraction_vs_sed bench_get_log bench_get_log_large >/dev/null

echo "Linkwise benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$src" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "CPU: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp" sh -c '
    build=$1
    echo "== Start-up (exec to main window mapped) and idle memory"
    "$build/bench/startup_memory" -n 15 "$build/bench/minimal_gtk2_label" \
        "$build/bench/minimal_gtk2_window" "$build/bench/minimal_gtk2_label_curl" "$build/linkwise"
    echo
    echo "== Row extraction against GNU sed"
    "$build/bench/bench_row_extraction_vs_sed" --benchmark_color=false 2>&1 | sed -n "/^ *rows /,\$p"
    echo
    echo "== Get log end to end against curl"
    "$build/bench/bench_get_log" --benchmark_color=false 2>&1 | sed -n "/^500 rows/,\$p"
    echo
    echo "== Get log with the largest pages (one process each)"
    echo "page          handler  input answered  longest still  loop idle   peak RSS      page lines  spot lines"
    for page in single-line short-lines rows; do
        "$build/bench/bench_get_log_large" "$page"
    done
' run "$build"
