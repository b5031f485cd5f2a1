#!/usr/bin/env bash
# Builds and tests specline in every preset: linux, linux-asan and windows (mingw-w64 cross build,
# tests under Wine). On a fresh Debian 12 machine it first installs what is missing.
#
#   ./test.sh                 all presets
#   ./test.sh linux windows   only these presets
#
# Tests labelled "gui" open real windows: they get the DISPLAY of an Xvfb started for this run.
# Every other test runs without a display, as batch runs of the program must.
# The last line is "N passed, N failed" over all presets; the exit code is 0 only when all passed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1
root=$PWD

# Debian packages for building, testing, the demo and the benchmarks. Add new needs here.
packages=(
  cmake g++ make libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
  xvfb xauth xdotool x11-utils imagemagick
  libfltk1.3-dev libcli11-dev fonts-noto-cjk
  librsvg2-bin hyperfine locales libxml2-utils python3
)
all_presets=(linux linux-asan windows)
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=("${all_presets[@]}")

log() { printf '== %s\n' "$*"; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

phase_start=0
phase() { phase_name=$1; phase_start=$SECONDS; log "$phase_name"; }
phase_end() { printf '== %s: %ds\n' "$phase_name" $((SECONDS - phase_start)); timings+=("$(printf '%-28s %5ds' "$phase_name" $((SECONDS - phase_start)))"); }
timings=()

install_missing_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  as_root apt-get update -qq &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
}

# Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives 932, as on the program's home
# machines. The locale must exist for that.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  log "generating the ja_JP.UTF-8 locale"
  as_root sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen 2>/dev/null
  as_root localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
}

# --- display for the gui tests ---------------------------------------------------------------
xvfb_pid=
start_xvfb() {
  local fifo display=
  fifo=$(mktemp -u) && mkfifo "$fifo" || return 1
  # -displayfd: Xvfb picks a free display number itself and reports it once it is ready.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 display <"$fifo"
  rm -f "$fifo"
  [ -n "$display" ] || { log "Xvfb did not start"; return 1; }
  gui_display=:$display
  log "Xvfb on $gui_display"
}
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; xvfb_pid=; }

# --- Wine: one prefix and one persistent server for the whole Windows run --------------------
wineprefix=${SPECLINE_WINEPREFIX:-$root/build/windows/wineprefix}
# The same settings as cmake/wine-run.sh, which runs each test executable.
wine_env=(WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
          LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
wine_started=
start_wine() {
  mkdir -p "$wineprefix"
  if [ ! -f "$wineprefix/system.reg" ]; then
    env -u DISPLAY "${wine_env[@]}" wineboot --init >/dev/null 2>&1
    # the registry is written when wineboot's server ends
    env "${wine_env[@]}" wineserver -w
  fi
  env -u DISPLAY "${wine_env[@]}" wineserver -p && wine_started=1
}
stop_wine() {
  [ -n "$wine_started" ] || return 0
  env "${wine_env[@]}" wineserver -k 2>/dev/null
  env "${wine_env[@]}" wineserver -w 2>/dev/null
  wine_started=
}

cleanup() { stop_wine; stop_xvfb; }
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- counting --------------------------------------------------------------------------------
passed=0
failed=0
failures=()
# Adds the results of one ctest JUnit report to the totals.
count_junit() {
  local report=$1 counts
  [ -f "$report" ] || return 0
  counts=$(python3 - "$report" <<'EOF'
import sys, xml.etree.ElementTree as ET
ok = bad = 0
names = []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status", "")
    if status == "run":
        ok += 1
    elif status in ("disabled", "notrun") and case.find("skipped") is not None and case.find("failure") is None:
        pass  # disabled or skipped on purpose
    else:
        bad += 1
        names.append(case.get("name", "?"))
print(ok, bad, *names)
EOF
)
  local ok bad names
  read -r ok bad names <<<"$counts"
  passed=$((passed + ok))
  failed=$((failed + bad))
  local n
  for n in $names; do failures+=("$current_preset: $n"); done
}

run_ctest() {  # run_ctest <preset> <tag> <ctest args...>
  local preset=$1 tag=$2
  shift 2
  local report="$root/build/$preset/ctest-$tag.xml"
  rm -f "$report"
  ctest --preset "$preset" --no-tests=ignore --output-junit "$report" "$@"
  count_junit "$report"
}

run_preset() {
  local preset=$1
  current_preset=$preset
  phase "$preset: configure"
  mkdir -p "$root/build"
  if ! cmake --preset "$preset" >"$root/build/$preset.configure.log" 2>&1; then
    tail -n 40 "$root/build/$preset.configure.log"
    phase_end
    failed=$((failed + 1)); failures+=("$preset: configure")
    return
  fi
  phase_end

  phase "$preset: build"
  # -k: keep building the other targets, so the tests of healthy units still run.
  if ! cmake --build --preset "$preset" -- -k >"$root/build/$preset.build.log" 2>&1; then
    grep -E -B2 -A12 'error|Error [0-9]' "$root/build/$preset.build.log" | head -n 150
    failed=$((failed + 1)); failures+=("$preset: build (see build/$preset.build.log)")
  fi
  phase_end

  if [ "$preset" = windows ]; then
    phase "$preset: wine start"
    start_wine || { failed=$((failed + 1)); failures+=("$preset: wine start"); phase_end; return; }
    phase_end
  fi

  phase "$preset: tests"
  run_ctest_without_display "$preset"
  phase_end

  phase "$preset: gui tests"
  if [ "$preset" = windows ]; then
    # Wine's desktop process keeps the display (or the lack of one) that it first saw; a fresh
    # server lets the window tests' processes start it again with the X display.
    stop_wine
    start_wine
  fi
  DISPLAY=$gui_display run_ctest "$preset" gui -L gui
  [ "$preset" = windows ] && stop_wine
  phase_end
}

run_ctest_without_display() {
  local saved_display=${DISPLAY-}
  unset DISPLAY WAYLAND_DISPLAY
  run_ctest "$1" batch -LE gui
  [ -n "$saved_display" ] && export DISPLAY=$saved_display
  return 0
}

# --- the run -----------------------------------------------------------------------------------
total_start=$SECONDS
phase "setup"
install_missing_packages || { log "could not install packages"; echo "0 passed, 1 failed"; exit 1; }
ensure_japanese_locale || log "warning: no ja_JP.UTF-8 locale; Wine will not use code page 932"
start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
phase_end

for preset in "${presets[@]}"; do
  run_preset "$preset"
done

log "timings"
printf '   %s\n' "${timings[@]}"
printf '   %-28s %5ds\n' "total" $((SECONDS - total_start))
if [ ${#failures[@]} -gt 0 ]; then
  log "failed"
  printf '   %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
