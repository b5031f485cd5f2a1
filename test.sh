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

# Debian packages for building, testing, the demo and the benchmarks. Add new needs here;
# scripts/install-deps.sh reads this list and installs those that are missing (demo.sh uses it too).
# shellcheck disable=SC2034
packages=(
  cmake g++ make libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
  xvfb xauth xdotool x11-utils imagemagick
  libfltk1.3-dev fluid libcli11-dev fonts-noto-cjk
  librsvg2-bin hyperfine locales libxml2-utils libxml2-dev python3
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
wine_env=(WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
          LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
wine_started=
# Wine's own service processes (services.exe, explorer.exe ...) live as long as the server and
# would inherit the output pipe of the first test that started them, and ctest waits for that pipe
# to close. So they are started here, with no output, and with the display the tests will see.
start_wine() {  # start_wine [DISPLAY=...]
  mkdir -p "$wineprefix"
  if [ ! -f "$wineprefix/system.reg" ]; then
    env "${wine_env[@]}" wineboot --init </dev/null >/dev/null 2>&1
    # the registry is written when wineboot's server ends
    env "${wine_env[@]}" wineserver -w
  fi
  # a server left behind by an interrupted run would keep its old processes
  env "${wine_env[@]}" wineserver -k 2>/dev/null && env "${wine_env[@]}" wineserver -w
  env "${wine_env[@]}" wineserver -p || return 1
  wine_started=1
  env "${wine_env[@]}" "$@" wine wineboot </dev/null >/dev/null 2>&1
}
stop_wine() {
  [ -n "$wine_started" ] || return 0
  env "${wine_env[@]}" wineserver -k 2>/dev/null
  env "${wine_env[@]}" wineserver -w 2>/dev/null
  wine_started=
}

cleanup() { trap '' PIPE; stop_wine; stop_xvfb; }
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- counting --------------------------------------------------------------------------------
passed=0
failed=0
failures=()
skipped=0
# Adds the results of one ctest JUnit report to the totals. A test skipped on purpose (GTEST_SKIP,
# DISABLED) counts in neither; one that could not run (executable not built) is a failure.
count_junit() {
  local report=$1 ok bad skip names n
  [ -f "$report" ] || return 0
  read -r ok bad skip names < <(python3 - "$report" <<'EOF'
import sys, xml.etree.ElementTree as ET
ok = bad = skip = 0
names = []
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status", "")
    skipped = case.find("skipped")
    if status == "run":
        ok += 1
    elif status == "disabled" or (status == "notrun" and skipped is not None and
                                  skipped.get("message") == "SKIP_REGULAR_EXPRESSION_MATCHED"):
        skip += 1
    else:
        bad += 1
        names.append(case.get("name", "?").replace(" ", "_"))
print(ok, bad, skip, *names)
EOF
)
  passed=$((passed + ok))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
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

  # cmake/wine-run.sh runs every test executable in this same prefix
  [ "$preset" = windows ] && export SPECLINE_WINEPREFIX=$wineprefix
  phase "$preset: tests"
  run_ctest "$preset" batch -LE gui
  phase_end

  phase "$preset: gui tests"
  if [ "$preset" = windows ]; then
    # Wine's desktop process keeps the display (or the lack of one) that it was started with.
    stop_wine
    start_wine DISPLAY="$gui_display"
  fi
  DISPLAY=$gui_display run_ctest "$preset" gui -L gui
  [ "$preset" = windows ] && stop_wine
  phase_end
}

# --- the run -----------------------------------------------------------------------------------
# Batch runs must work without a display: only the gui tests are given Xvfb's.
unset DISPLAY WAYLAND_DISPLAY
total_start=$SECONDS
phase "setup"
./scripts/install-deps.sh || { log "could not install packages"; echo "0 passed, 1 failed"; exit 1; }
ensure_japanese_locale || log "warning: no ja_JP.UTF-8 locale; Wine will not use code page 932"
start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
phase_end

for preset in "${presets[@]}"; do
  run_preset "$preset"
done

log "timings"
printf '   %s\n' "${timings[@]}"
printf '   %-28s %5ds\n' "total" $((SECONDS - total_start))
[ "$skipped" -eq 0 ] || log "$skipped tests skipped"
if [ ${#failures[@]} -gt 0 ]; then
  log "failed"
  printf '   %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
