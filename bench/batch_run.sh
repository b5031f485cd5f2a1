#!/usr/bin/env bash
# Times a whole batch run of the program (argument "2": process start, both files read, the path
# drawn, both files written) against a program that only reads and writes the same two files
# (bench/batch_run/baseline.cpp), run by run in turn (bench/batch_run/alternate.py), on two
# requests:
#   - sample: samples/request.txt with samples/specline.dat;
#   - large:  6 attribute lines, 200 line entities, 30 picked points, preset 1 = pattern 6 with
#             pitch 2 and width 1 (made by bench/batch_run/make_request.py).
# Natively, and, when the Windows build holds bin/specline.exe and Wine and mingw-w64 are there,
# the .exe under Wine against the baseline built with mingw-w64 (-static). Prints the medians and
# their ratio for each; the aim is a ratio of at most 1.2.
#
#   bench/batch_run.sh [linux build folder [windows build folder]]
#       defaults: build/linux (built here if needed), build/windows (used only when built)
#   SPECLINE_BENCH_RUNS (default 300) and SPECLINE_BENCH_WINE_RUNS (default 60): runs of each.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=${1:-$root/build/linux}
windows_build=${2:-$root/build/windows}
if [ -z "${1:-}" ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target specline >/dev/null
fi
[ -x "$build/bin/specline" ] || { echo "no $build/bin/specline"; exit 1; }

work=$(mktemp -d)
wineserver_started=
cleanup() {
  if [ -n "$wineserver_started" ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/requests" "$work/requests/sample" "$work/requests/large"
cp samples/request.txt samples/specline.dat "$work/requests/sample/"
python3 bench/batch_run/make_request.py "$work/requests/large"

# folder_for NAME PROGRAM_FILE SETTINGS: a folder holding the program as NAME and its settings file
folder_for() {
  local folder=$work/run-$RANDOM$RANDOM
  mkdir "$folder"
  cp "$2" "$folder/$1"
  cp "$3" "$folder/${1%.exe}.dat"
  echo "$folder"
}

# compare LABEL RUNS PROGRAM_FILE BASELINE_FILE [RUNNER...]: both programs on both requests
compare() {
  local label=$1 runs=$2 program=$3 baseline=$4
  shift 4
  local request
  for request in sample large; do
    local dir=$work/requests/$request
    local a b
    a=$(folder_for "$(basename "$program")" "$program" "$dir/specline.dat")
    b=$(folder_for "$(basename "$baseline")" "$baseline" "$dir/specline.dat")
    # the baseline writes the program's own reply to this request, byte for byte
    cp "$dir/request.txt" "$a/JWC_TEMP.TXT"
    (cd "$a" && "$@" "./$(basename "$program")" 2) >/dev/null 2>&1 || true
    cp "$a/JWC_TEMP.TXT" "$b/reply.txt"
    python3 bench/batch_run/alternate.py --runs "$runs" --warmup "$(( runs / 10 + 2 ))" \
      --label "$label, $request request" \
      "$a" "$dir/request.txt" "$@" "$a/$(basename "$program")" 2 \
      -- "$b" "$dir/request.txt" "$@" "$b/$(basename "$baseline")"
  done
}

g++ -std=c++20 -O2 -o "$work/baseline" bench/batch_run/baseline.cpp
compare "Linux, specline 2" "${SPECLINE_BENCH_RUNS:-300}" "$build/bin/specline" "$work/baseline"

if [ -f "$windows_build/bin/specline.exe" ] && command -v wine >/dev/null &&
   command -v x86_64-w64-mingw32-g++ >/dev/null; then
  # The same subsystem and linking as the program: a static windows-subsystem .exe.
  x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -mwindows -o "$work/baseline.exe" \
    bench/batch_run/baseline.cpp
  # Wine as cmake/wine-run.sh sets it up, with its own prefix; one server kept running for all
  # runs, so that each run pays for the program's start and not for the server's.
  export WINEPREFIX=${SPECLINE_WINEPREFIX:-$root/build/wineprefix-dev}
  export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  cmake/wine-run.sh "$work/baseline.exe" >/dev/null 2>&1 || true  # makes the prefix if needed
  # The server of that run goes first: a client that reaches it as it quits gets cut off.
  wineserver -w
  if wineserver -p 2>/dev/null; then wineserver_started=1; fi
  compare "Wine, specline.exe 2" "${SPECLINE_BENCH_WINE_RUNS:-60}" "$windows_build/bin/specline.exe" \
    "$work/baseline.exe" "$(command -v wine)"
else
  echo "(no $windows_build/bin/specline.exe, Wine or mingw-w64: the Windows program is not timed)"
fi
