#!/usr/bin/env bash
# Times a whole batch run of the native program on the sample request (samples/request.txt with
# samples/specline.dat, argument "2": process start, both files read, the path drawn, both files
# written) against a program that only reads and writes the same two files
# (bench/batch_run/baseline.cpp), with hyperfine. Prints both times and their ratio. When the
# build folder also holds bin/specline-nodialog (the program linked without the window toolkit),
# it is timed too, which shows what loading the toolkit's shared libraries costs a batch run.
#
#   bench/batch_run.sh [build folder]     default: build/linux (built here if needed)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=${1:-$root/build/linux}
if [ -z "${1:-}" ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target specline specline-nodialog >/dev/null
fi
[ -x "$build/bin/specline" ] || { echo "no $build/bin/specline"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/program" "$work/baseline" "$work/nodialog"
cp "$build/bin/specline" "$work/program/specline"
cp samples/specline.dat "$work/program/specline.dat"
g++ -std=c++20 -O2 -o "$work/baseline/baseline" bench/batch_run/baseline.cpp
cp samples/specline.dat "$work/baseline/baseline.dat"

# Each run gets the host's request afresh: the program replaces it with its reply.
commands=(
  --prepare "cp $root/samples/request.txt $work/program/JWC_TEMP.TXT"
  --command-name "specline 2 (whole batch run)" "$work/program/specline 2"
  --prepare "cp $root/samples/request.txt $work/baseline/JWC_TEMP.TXT"
  --command-name "read and write the two files only" "$work/baseline/baseline"
)
if [ -x "$build/bin/specline-nodialog" ]; then
  cp "$build/bin/specline-nodialog" "$work/nodialog/specline"
  cp samples/specline.dat "$work/nodialog/specline.dat"
  commands+=(
    --prepare "cp $root/samples/request.txt $work/nodialog/JWC_TEMP.TXT"
    --command-name "specline 2 without the window toolkit" "$work/nodialog/specline 2"
  )
fi
hyperfine --shell=none --warmup 20 --runs "${SPECLINE_BENCH_RUNS:-300}" \
  --export-json "$work/times.json" "${commands[@]}"

python3 - "$work/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
prog, base = r[0], r[1]
def cpu(r): return (r["user"] + r["system"]) * 1e3
for run in r[:1] + r[2:]:
    print(f"{run['command']}:")
    print(f"  wall (medians): {run['median']*1e3:.2f} ms against {base['median']*1e3:.2f} ms, "
          f"ratio {run['median']/base['median']:.2f}; aim <= 1.5")
    print(f"  cpu (user + system, means): {cpu(run):.2f} ms against {cpu(base):.2f} ms, "
          f"ratio {cpu(run)/cpu(base):.2f}")
PY
