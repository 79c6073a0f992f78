#!/usr/bin/env bash
# Runs the engine stress test (an audio thread rendering while the message thread loads rooms and moves
# the rebuild parameters) under ThreadSanitizer. Any report stops the run with a non-zero exit status.
#
# Built with clang, whose ThreadSanitizer runtime Debian ships beside the compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -f build-tsan/CMakeCache.txt ] && ! grep -q "CMAKE_CXX_COMPILER:.*clang++" build-tsan/CMakeCache.txt; then
    rm -rf build-tsan
fi

CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DEKKORA_BUILD_PLUGINS=OFF
cmake --build build-tsan -j2 --target engine_tests

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    build-tsan/tests/engine_tests --gtest_filter='EngineStress.*'
