#!/usr/bin/env bash
# The program's main job in one command: build it, hand it the sample request of the host as
# JWC_TEMP.TXT beside it, run a polyline batch run ("2") and show the reply.
#
#   ./demo.sh
#
# The sample request (samples/request.txt, Japanese text in code page 932 as the host writes it)
# picks a path of four segments with a sharp turn; the sample settings file chooses preset 2,
# a triple line 6 mm wide. The program, request and settings are copied into demo-out/.
# SPECLINE_DEMO_BUILD_DIR may name another build folder than the linux preset's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root=$PWD
out=$root/demo-out

say() { printf '\n== %s\n' "$*"; }

say "installing missing packages"
./scripts/install-deps.sh

say "building specline (linux preset)"
mkdir -p "$root/build"
log=$root/build/demo.configure.log
if [ -n "${SPECLINE_DEMO_BUILD_DIR:-}" ]; then
  build=$SPECLINE_DEMO_BUILD_DIR
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPECLINE_WERROR=ON >"$log" 2>&1 ||
    { tail -n 30 "$log"; exit 1; }
else
  build=$root/build/linux
  cmake --preset linux >"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
fi
# A failed build stops the demo with the compiler's errors: the binary of an earlier build must
# not stand in for it.
build_log=$root/build/demo.build.log
if ! cmake --build "$build" --target specline specline-host -j2 >"$build_log" 2>&1; then
  grep -E -B2 -A12 'error|Error [0-9]' "$build_log" | head -n 150
  echo "demo.sh: the build failed (its whole output: $build_log)" >&2
  exit 1
fi
grep -E 'Built target specline(-host)?$' "$build_log" || true

say "preparing $out"
rm -rf "$out"
mkdir -p "$out"
cp "$build/bin/specline" "$out/specline"
cp samples/request.txt "$out/JWC_TEMP.TXT"
cp samples/request.txt "$out/request.txt"  # kept: the run rewrites JWC_TEMP.TXT
cp samples/specline.dat "$out/specline.dat"

# Decodes an exchange file for the terminal: UTF-8 when it starts with its byte-order mark,
# else code page 932; line ends as the terminal likes them.
show() {
  if [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')" = efbbbf ]; then
    tail -c +4 "$1"
  else
    iconv -f CP932 -t UTF-8 "$1"
  fi | tr -d '\r' | sed 's/^/    /'
}

say "the host's request (JWC_TEMP.TXT, code page 932)"
show "$out/JWC_TEMP.TXT"

say "the chosen preset (specline.dat)"
# the settings file's lines and the pattern captions as the build describes them
python3 scripts/chosen_preset.py "$build/specline_description.json" "$out/specline.dat" |
  sed 's/^/    /'

say "running: specline 2   (started from another folder, as the host may do)"
rc=0
(cd / && "$out/specline" 2) || rc=$?
echo "    exit code $rc"

say "the reply (JWC_TEMP.TXT rewritten: attribute commands, then lines 'x1 y1 x2 y2')"
show "$out/JWC_TEMP.TXT"
echo
echo "$(grep -c '' "$out/JWC_TEMP.TXT") lines; files in $out"

if [ -x "$build/bin/specline-host" ]; then
  say "the picture: request in grey with its picked points, reply in colour"
  "$build/bin/specline-host" render "$out/request.txt" "$out/JWC_TEMP.TXT" -o "$out/demo.svg"
  echo "    $out/demo.svg"
fi
