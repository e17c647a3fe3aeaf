#!/usr/bin/env bash
# Installs what is missing, builds, and starts mvtavik with the build folder as its working
# folder, where it keeps config.ini and the batch's default output: a clone stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMV_TESTS=OFF
cmake --build build --target mvtavik -j"$(nproc)"
cd build
exec ./mvtavik "$@"
