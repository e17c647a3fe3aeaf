#!/usr/bin/env bash
# Installs what is missing (Google Benchmark included), builds the benchmarks in Release and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh libbenchmark-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMV_TESTS=OFF -DMV_BENCH=ON
cmake --build build-bench -j"$(nproc)" --target bench_tavik bench_batch bench_canvas
./build-bench/bench/bench_tavik "$@"
./build-bench/bench/bench_batch "$@"
./build-bench/bench/bench_canvas "$@"
