#!/usr/bin/env bash
# Fuzzes the room file reader (parseEkkora) with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   scripts/fuzz-room-file.sh [seconds]      (default 600)
#
# Builds build-fuzz/ with clang (installed with apt-get when missing), then fuzzes a working copy of
# the seed corpus in tests/fuzz/corpus/room_file, so the committed seeds stay as they are. Anything
# it finds is written to build-fuzz/fuzz-findings/; turn each finding into a regression case in
# tests/rooms/ and fix the reader.
set -euo pipefail

seconds="${1:-600}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seeds="$root/tests/fuzz/corpus/room_file"
corpus="$build/fuzz-corpus/room_file"
findings="$build/fuzz-findings"

if ! command -v clang++ >/dev/null 2>&1; then
    sudo_if_needed=""
    [ "$(id -u)" -ne 0 ] && sudo_if_needed="sudo"
    $sudo_if_needed apt-get update
    $sudo_if_needed apt-get install -y clang
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DEKKORA_BUILD_FUZZERS=ON -DEKKORA_BUILD_TESTS=OFF -DEKKORA_BUILD_PLUGINS=OFF
cmake --build "$build" --target fuzz_room_file -j2

mkdir -p "$corpus" "$findings"
cp -n "$seeds"/* "$corpus"/

# Rooms are a few hundred KB, but every structure in them shows up in a few KB. A single allocation
# of 16 MB is far beyond any input of that length, so it counts as a finding.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp}"

"$build/tests/fuzz/fuzz_room_file" "$corpus" \
    -max_total_time="$seconds" \
    -dict="$root/tests/fuzz/room_file.dict" \
    -max_len=65536 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -malloc_limit_mb=16 \
    -artifact_prefix="$findings/" \
    -print_final_stats=1
