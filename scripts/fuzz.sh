#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build-fuzz and runs each of them for
# FUZZ_SECONDS (default 60). Usage: scripts/fuzz.sh [target...], where a target is the name of
# a fuzz/fuzz_<target>.cpp (all of them when none is given).
# Inputs that found something new go to build-fuzz/corpus/<target>, a crashing
# input to build-fuzz/crashes/<target>-*. Exits non-zero when any target fails.
set -eu
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
BUILD_DIR=build-fuzz
# Every target has its source file fuzz/fuzz_<target>.cpp, so a new one is run without being
# listed here.
ALL_TARGETS=$(for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    printf '%s ' "${name%.cpp}"
done)
TARGETS=${*:-$ALL_TARGETS}

for target in $TARGETS; do
    case " $ALL_TARGETS " in
        *" $target "*) ;;
        *) echo "fuzz: unknown target '$target' (known: $ALL_TARGETS)" >&2; exit 2 ;;
    esac
done

# clang and its libFuzzer runtime are needed here only, so they are installed
# here and not with the everyday build dependencies.
sh scripts/install-deps.sh clang libclang-rt-14-dev

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLINKWISE_FUZZ=ON -DLINKWISE_TESTS=OFF
cmake --build "$BUILD_DIR" --target fuzzers

# Leaks count as failures here, unlike in the sanitized test suite: the code
# under test is ours alone, without GTK.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=""
summary=""
for target in $TARGETS; do
    work="$BUILD_DIR/corpus/$target"
    log="$BUILD_DIR/fuzz-$target.log"
    mkdir -p "$work" "$BUILD_DIR/crashes"
    extra=""
    [ -f "fuzz/$target.dict" ] && extra="-dict=fuzz/$target.dict"
    # A target without committed seeds starts from nothing.
    seeds=""
    [ -d "fuzz/corpus/$target" ] && seeds="fuzz/corpus/$target"
    echo "fuzz: $target for ${SECONDS_PER_TARGET}s (log: $log)"
    # The first corpus directory takes the new inputs; the committed seeds stay as they are.
    # shellcheck disable=SC2086
    if "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 $extra \
        -artifact_prefix="$BUILD_DIR/crashes/$target-" "$work" $seeds \
        >"$log" 2>&1; then
        result="clean"
    else
        result="FAILED"
        failed="$failed $target"
        tail -n 40 "$log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary="$summary$target: $result, ${runs:-?} runs in ${SECONDS_PER_TARGET}s
"
done

printf '%s' "$summary"
if [ -n "$failed" ]; then
    echo "fuzz: failed:$failed (inputs under $BUILD_DIR/crashes)" >&2
    exit 1
fi
