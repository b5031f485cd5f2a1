#!/usr/bin/env bash
# Builds the fuzzers with clang and libFuzzer in build/fuzz and runs each for a while.
#
#   fuzz/run.sh [seconds] [target...]     seconds per target, default 60; all targets by default
#
# Targets: exchange_load numbers settings generator. Each run starts from the stored seeds in
# fuzz/corpus/<target> and the fixture folders that fuzz/seed_folders.txt names for it, and keeps
# what it finds in build/fuzz/corpus/<target>; inputs that break
# a property or crash land in build/fuzz/artifacts/<target>/ (copy a minimised one into
# fuzz/crashes/<target>/ so the regression test replays it). A run goes on after a finding.
# Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/fuzz
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(exchange_load numbers settings generator)

cc=$(command -v clang-14 || command -v clang || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz/run.sh: clang is missing (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi
# (a build/fuzz of the time when fuzz/ was a CMake project of its own is configured anew)
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  # The program's libraries only, instrumented: no tests, benchmarks, host tool or dialog.
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPECLINE_FUZZ=ON -DSPECLINE_SANITIZE="address;undefined" -DSPECLINE_TESTS=OFF \
    -DSPECLINE_BENCH=OFF -DSPECLINE_HOST=OFF -DSPECLINE_DIALOG=OFF >/dev/null
fi
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# The fixture folders of a target, one a line, from fuzz/seed_folders.txt.
fixture_folders() {
  local target folder rest
  while read -r target folder rest; do
    [ "$target" = "$1" ] || continue
    if [ -z "$folder" ] || [ -n "$rest" ] || [ ! -d "$root/$folder" ]; then
      echo "fuzz/run.sh: fuzz/seed_folders.txt: no folder '$folder${rest:+ $rest}' for $1" >&2
      return 1
    fi
    echo "$root/$folder"
  done < <(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$root/fuzz/seed_folders.txt")
}

for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  # libFuzzer keeps its finds in the first folder only; the others are read.
  seeds=("$build/corpus/$t" "$root/fuzz/corpus/$t")
  fixtures=$(fixture_folders "$t")
  [ -n "$fixtures" ] && mapfile -t -O ${#seeds[@]} seeds <<<"$fixtures"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  echo "== $t: $seconds s"
  # One worker process (-fork=1) so that a finding is recorded and the run goes on.
  # Scratch files on a memory file system where there is one: every save is flushed to disk.
  [ -d /dev/shm ] && export TMPDIR=/dev/shm
  (cd "$build" && "./bin/fuzz_$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix="$build/artifacts/$t/" "${dict[@]}" \
      "${seeds[@]}") >"$build/$t.log" 2>&1 || true
  grep -E '^#[0-9]+' "$build/$t.log" | tail -n 1
  found=$(find "$build/artifacts/$t" -type f | wc -l)
  echo "   findings so far in build/fuzz/artifacts/$t: $found"
done
