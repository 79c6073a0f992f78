#!/usr/bin/env bash
# Fuzzes one of the readers of outside input with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#   scripts/fuzz.sh room-file [seconds] [jobs]         the room file reader (parseEkkora)
#   scripts/fuzz.sh processor-state [seconds] [jobs]   the processor's saved-state restore
#
# seconds defaults to 600, jobs (parallel fuzzing processes) to 1. Builds build-fuzz/ with clang
# (installed with apt-get when missing, with the rest of the build's packages), then fuzzes a working copy of the target's seed corpus in
# tests/fuzz/corpus/, so the committed seeds stay as they are. Anything it finds is written to
# build-fuzz/fuzz-findings/; turn each finding into a regression case and fix the reader. The exit
# status is non-zero when a finding was made.
set -euo pipefail

target="${1:?usage: scripts/fuzz.sh room-file|processor-state [seconds] [jobs]}"
seconds="${2:-600}"
jobs="${3:-1}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
name="${target//-/_}"

case "$target" in
    room-file)
        # Rooms are a few hundred KB, but every structure in them shows up in a few KB. A single
        # allocation of 16 MB is far beyond any input of that length, so it counts as a finding.
        limits=(-max_len=65536 -malloc_limit_mb=16) ;;
    processor-state)
        # A saved state carries a whole room, compressed; building it allocates a few MB.
        limits=(-max_len=65536 -malloc_limit_mb=256) ;;
    *)
        echo "unknown fuzz target: $target" >&2
        exit 2 ;;
esac

bash "$root/scripts/install-deps.sh" sanitizers

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DEKKORA_BUILD_FUZZERS=ON -DEKKORA_BUILD_TESTS=OFF -DEKKORA_BUILD_PLUGINS=OFF > /dev/null
cmake --build "$build" --target "fuzz_$name" -j2

seeds="$root/tests/fuzz/corpus/$name"
corpus="$build/fuzz-corpus/$name"
findings="$build/fuzz-findings"
mkdir -p "$corpus" "$findings"
cp -n "$seeds"/* "$corpus"/

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp}"

cd "$build"
"$build/tests/fuzz/fuzz_$name" "$corpus" \
    -max_total_time="$seconds" \
    -dict="$root/tests/fuzz/$name.dict" \
    "${limits[@]}" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" \
    -print_final_stats=1 \
    $([ "$jobs" -gt 1 ] && echo "-jobs=$jobs -workers=$jobs")
