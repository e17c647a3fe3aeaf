#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
# MV_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
sanitize=${MV_SANITIZE:-OFF}
dir=build-tests
[ "$sanitize" = ON ] && dir=build-asan
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_TESTS=ON -DMV_SANITIZE="$sanitize"
cmake --build "$dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
