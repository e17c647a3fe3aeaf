#!/usr/bin/env bash
# Installs what is missing, builds, and starts mvtavik from the project folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMV_TESTS=OFF
cmake --build build --target mvtavik -j"$(nproc)"
exec ./build/mvtavik "$@"
