#!/usr/bin/env bash
# Times mvtavik-cli over a folder of 12-megapixel photographs with --jobs 1 and --jobs 2.
# Usage: bench/cli_throughput.sh BUILD_DIR [PHOTO_DIR]   (photos are made when no folder is given)
set -euo pipefail
build=${1:?build folder with mvtavik-cli and bench/make_pages}
photos=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$photos" ]; then
  photos=$work/in
  mkdir -p "$photos"
  "$build/bench/make_pages" "$photos" 8
fi
mkdir -p "$work/out"
count=$(find "$photos" -maxdepth 1 -type f | wc -l)
for jobs in 1 2; do
  start=$(date +%s.%N)
  "$build/mvtavik-cli" --jobs "$jobs" -o "$work/out" "$photos"/* 2>/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v n="$count" -v j="$jobs" \
    'BEGIN { printf "--jobs %d: %d files in %.2f s, %.0f ms per file\n", j, n, e - s, 1000 * (e - s) / n }'
done
