#!/usr/bin/env bash
# Builds the Ekkora application and starts it. Without a display, run it under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target Ekkora_Standalone -j2
exec build/Source/Ekkora_artefacts/Release/Standalone/Ekkora
