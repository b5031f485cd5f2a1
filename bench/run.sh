#!/usr/bin/env bash
# Builds the linux preset's benchmarks and runs each one; the figures are printed and also kept
# as JSON in build/linux/bench-results/. Extra arguments go to every benchmark, for example
#   bench/run.sh --benchmark_filter=Parse --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target benchmarks
results=build/linux/bench-results
mkdir -p "$results"
shopt -s nullglob
sources=(bench/*.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "no benchmarks yet (add bench/<name>.cpp)"
  exit 0
fi
for source in "${sources[@]}"; do
  name=bench_$(basename "$source" .cpp)
  echo "== $name"
  "build/linux/bin/$name" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done
echo "== JSON results in $results/"
