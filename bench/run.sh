#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every speed measurement that bench/README.md reports, in one go under one Xvfb, each beside
# its peer: start-up and idle memory, row extraction against sed, Get log against curl and with
# the largest pages, the judged log, wspr.live's replies, hours and Get log, the band openings
# (Get openings against curl) and the path map.
# Usage: sh bench/run.sh [BUILD_DIR]    (default: build-bench, configured as a Release build)
# Needs xvfb-run, sed, curl, and the test set of scripts/install-deps.sh (Google Benchmark,
# clickhouse-server, stunnel4, openssl, xplanet-images). Takes about ten minutes.
#
# A figure taken beside other work says little, so it measures only on a quiet machine: once the
# benchmarks are built it waits up to BENCH_SETTLE_SECONDS (default 180) for the 1-minute load
# average to come down to 1.5, and when it has not, it says so and exits with 2, measuring nothing.
# The load before and after the run is printed with the figures.
set -eu

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
max_load=1.5
settle=${BENCH_SETTLE_SECONDS:-180}

missing=""
for program in xvfb-run sed curl openssl; do
    command -v "$program" >/dev/null || missing="$missing $program"
done
[ -x /usr/sbin/clickhouse-server ] || command -v clickhouse-server >/dev/null ||
    missing="$missing clickhouse-server"
command -v stunnel4 >/dev/null || missing="$missing stunnel4"
[ -r /usr/share/xplanet/images/earth.jpg ] || missing="$missing xplanet-images"
if [ -n "$missing" ]; then
    echo "bench/run.sh needs:$missing (make test-deps installs them)" >&2
    exit 1
fi

targets="linkwise startup_memory minimal_gtk2_window minimal_gtk2_label minimal_gtk2_label_curl
    bench_row_extraction_vs_sed bench_get_log bench_get_log_large bench_log_judgement
    bench_wspr_live_reply bench_wspr_live_hours bench_get_log_wspr_live bench_openings
    bench_path_map"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINKWISE_TESTS=OFF >/dev/null
# shellcheck disable=SC2086 # one target a word
cmake --build "$build" -j2 --target $targets >/dev/null

load1() {
    cut -d' ' -f1 /proc/loadavg
}
over_limit() {
    awk -v load="$1" -v limit="$max_load" 'BEGIN { exit !(load > limit) }'
}

# The build has just loaded the machine itself; its share of the average fades within minutes.
waited=0
while over_limit "$(load1)" && [ "$waited" -lt "$settle" ]; do
    sleep 10
    waited=$((waited + 10))
done
before=$(cut -d' ' -f1-3 /proc/loadavg)
if over_limit "$(load1)"; then
    echo "Load average before the run: $before. Over $max_load on the last minute, so no figures" \
        "are taken: other work shares the processors and would move every time. Run it again" \
        "when the machine is quiet." >&2
    exit 2
fi

echo "Linkwise benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$src" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "CPU: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores; load before: $before"
echo

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp" sh -c '
    set -e
    build=$1
    # Runs a program and prints the lines of its output that the sed script FILTER prints; all of
    # its output when it fails, and stops there.
    filtered() {
        filter=$1
        shift
        if ! out=$("$@" 2>&1); then
            printf "%s\n" "$out"
            echo "failed: $*" >&2
            exit 1
        fi
        printf "%s\n" "$out" | sed -n "$filter"
    }
    medians="/_median/p"
    echo "== Start-up (exec to main window mapped) and idle memory"
    "$build/bench/startup_memory" -n 15 "$build/bench/minimal_gtk2_label" \
        "$build/bench/minimal_gtk2_window" "$build/bench/minimal_gtk2_label_curl" "$build/linkwise"
    echo
    echo "== Row extraction against GNU sed"
    filtered "/^ *rows /,\$p" "$build/bench/bench_row_extraction_vs_sed" --benchmark_color=false
    echo
    echo "== Get log end to end against curl"
    filtered "/^500 rows/,\$p" "$build/bench/bench_get_log" --benchmark_color=false
    echo
    echo "== Get log with the largest pages (one process each)"
    echo "page          handler  input answered  longest still  loop idle   peak RSS      page lines  spot lines"
    for page in single-line short-lines rows; do
        "$build/bench/bench_get_log_large" "$page"
    done
    echo
    echo "== Judging every spot of the log: Get log, then steps of the own power (one process each)"
    "$build/bench/bench_log_judgement" 100000 5 41
    "$build/bench/bench_log_judgement" 500 5 101
    echo
    echo "== wspr.live reply to spot lines"
    filtered "$medians" "$build/bench/bench_wspr_live_reply" --benchmark_color=false \
        --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
    echo
    echo "== wspr.live: the 30-day hours beside the spot query"
    filtered "$medians" "$build/bench/bench_wspr_live_hours" --benchmark_color=false \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    echo
    echo "== wspr.live: Get log with its 30 days, through the window, against curl"
    filtered "/^Get log from ClickHouse/,\$p" "$build/bench/bench_get_log_wspr_live" \
        --benchmark_color=false
    for spots in 10000 1000000; do
        "$build/bench/bench_get_log_wspr_live" memory "$spots"
    done
    echo
    echo "== The path map redrawn after a change"
    filtered "$medians" "$build/bench/bench_path_map" --benchmark_color=false \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    echo
    echo "== Band openings, and Get openings against curl"
    filtered "/^Band openings, medians/,\$p" "$build/bench/bench_openings" \
        --benchmark_color=false --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
' run "$build"

echo
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
