#!/usr/bin/env bash
# Redraws the screenshots of the user guide (docs/guide_*.png) from the real window, on Qt's
# offscreen platform: builds guide_shots in the build folder and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMV_TESTS=OFF
cmake --build build --target guide_shots -j"$(nproc)"
QT_QPA_PLATFORM=offscreen build/guide_shots docs
