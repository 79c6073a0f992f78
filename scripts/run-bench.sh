#!/usr/bin/env bash
# Builds the benchmarks beside their peers (zita-convolver, libsoxr) and prints every figure: the
# engine and room-build benchmarks with their ratios, then the peak memory of a render beside a
# zita-convolver render of the same job. Arguments go to the benchmark program, e.g.
#   scripts/run-bench.sh --benchmark_filter=rebuild
# Figures are only worth reading on a quiet machine: the load is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The peers are needed by the benchmarks only.
peers=(libzita-convolver-dev libsoxr-dev time)
missing=()
for package in "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DEKKORA_BUILD_BENCH=ON -DEKKORA_BUILD_TESTS=OFF \
    -DEKKORA_BUILD_PLUGINS=OFF
cmake --build build-bench -j2 --target ekkora-bench ekkora-render ekkora-memory-job zita-render

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every processor installs the starter rooms into its support folder; keep the user's untouched.
export EKKORA_SUPPORT_DIR="$work/support"

echo "Load before: $(uptime)"
build-bench/bench/ekkora-bench --benchmark_color=false "$@"

# Peak memory: 30 s of stereo noise at 48 kHz through the longest starter at size 150, the tail
# included; zita-convolver convolves the same input with the response the processor builds.
build-bench/bench/ekkora-memory-job input "$work/input.wav" 30
build-bench/bench/ekkora-memory-job response "$work/response.wav"
/usr/bin/time -v build-bench/tools/render/ekkora-render "$work/input.wav" "$work/ekkora.wav" \
    --starter concrete-stairwell --mode reverb --set size=150 2> "$work/ekkora.time"
/usr/bin/time -v build-bench/bench/zita-render "$work/input.wav" "$work/response.wav" "$work/zita.wav" \
    2> "$work/zita.time"

peak() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
ekkora_kb=$(peak "$work/ekkora.time")
zita_kb=$(peak "$work/zita.time")
echo
echo "Peak memory of a 30 s render, longest starter, size 150:"
awk -v e="$ekkora_kb" -v z="$zita_kb" 'BEGIN {
    printf "  ekkora-render %8.1f MiB\n  zita-render   %8.1f MiB\n  ratio         %8.2fx   target <= 3x: %s\n",
        e / 1024, z / 1024, e / z, (e <= 3 * z) ? "met" : "MISSED" }'
echo "Load after: $(uptime)"
