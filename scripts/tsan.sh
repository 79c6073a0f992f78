#!/usr/bin/env bash
# Runs the stress tests under ThreadSanitizer: the engine's (an audio thread rendering while the message
# thread loads rooms and moves the rebuild parameters) and the hosting one (the built VST3 and LV2
# plug-ins in a host that restores rooms, turns knobs and prepares them while their own message threads
# run the processor's timer). Any report stops the run with a non-zero exit status.
#
# Built with clang, whose ThreadSanitizer runtime Debian ships beside the compiler. The plug-ins are
# sanitized too and take that runtime from the sanitized host program that loads them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh sanitizers

if [ -f build-tsan/CMakeCache.txt ] && ! grep -q "CMAKE_CXX_COMPILER:.*clang++" build-tsan/CMakeCache.txt; then
    rm -rf build-tsan
fi

CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DEKKORA_BUILD_PLUGINS=ON
cmake --build build-tsan -j2 --target engine_tests hosting_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
build-tsan/tests/engine_tests --gtest_filter='EngineStress.*'
build-tsan/tests/hosting/hosting_tests_artefacts/RelWithDebInfo/hosting_tests --gtest_filter='*HostedStress.*'
