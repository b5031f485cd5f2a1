#!/usr/bin/env bash
# Builds and tests specline in every preset: linux, linux-asan, windows and windows-x86 (mingw-w64
# cross builds for 64-bit and 32-bit Windows, tests under Wine). On a fresh Debian 12 machine it
# first installs what is missing.
#
#   ./test.sh                 all presets
#   ./test.sh linux windows   only these presets
#
# Tests labelled "gui" open real windows: they get the DISPLAY of an Xvfb started for this run.
# Every other test runs without a display, as batch runs of the program must.
# The last line is "N passed, N failed" over all presets, after "N tests skipped" and the names of
# those; every case counts, also inside a Windows test executable. The exit code is 0 only when
# all passed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1
root=$PWD

# The Debian packages it needs are listed in scripts/packages.txt; scripts/install-deps.sh
# installs those that are missing.
all_presets=(linux linux-asan windows windows-x86)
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

# --- Wine: one prefix and one persistent server for each Windows preset's run --------------
is_windows() { case $1 in windows*) return 0 ;; *) return 1 ;; esac; }
# The prefix of a Windows preset, in its build folder (a 64-bit one for windows, a 32-bit one for
# windows-x86), and the environment cmake/wine-run.sh gives each test executable there.
# shellcheck source=cmake/wine-env.sh
. "$root/cmake/wine-env.sh"
wineprefix=
wine_env=()
use_wine_of() {  # use_wine_of <preset>
  wineprefix=$(specline_wine_prefix_for "$root/build/$1")
  specline_wine_env "$wineprefix"
}
wine_started=
# Wine's own service processes (services.exe, explorer.exe ...) live as long as the server and
# would inherit the output pipe of the first test that started them, and ctest waits for that pipe
# to close. So they are started here, with no output, and with the display the tests will see.
start_wine() {  # start_wine [DISPLAY=...]
  mkdir -p "$wineprefix"
  if [ ! -f "$wineprefix/system.reg" ]; then
    env "${wine_env[@]}" "$wine_loader" wineboot --init </dev/null >/dev/null 2>&1
    # the registry is written when wineboot's server ends
    env "${wine_env[@]}" wineserver -w
  fi
  # a server left behind by an interrupted run would keep its old processes
  env "${wine_env[@]}" wineserver -k 2>/dev/null && env "${wine_env[@]}" wineserver -w
  env "${wine_env[@]}" wineserver -p || return 1
  wine_started=1
  env "${wine_env[@]}" "$@" "$wine_loader" wineboot </dev/null >/dev/null 2>&1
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
skips=()
# Adds the results of one report to the totals: "ctest <JUnit report> [<folder>]" for a ctest run,
# "gtest <report>" for a GoogleTest program run directly. scripts/count_report.py counts them
# (skips named, the cases of a Windows test executable each counted); a missing GoogleTest report
# is a failure.
count_report() {
  local kind=$1 report=$2 out ok bad skip bad_names skip_names n
  if [ ! -f "$report" ]; then
    [ "$kind" = gtest ] || return 0
    failed=$((failed + 1)); failures+=("$current_preset: no report $report"); return 0
  fi
  out=$(python3 "$root/scripts/count_report.py" "$@")
  if [ -z "$out" ]; then
    failed=$((failed + 1)); failures+=("$current_preset: could not count $report"); return 0
  fi
  { read -r ok bad skip; read -r bad_names; read -r skip_names; } <<<"$out"
  passed=$((passed + ok))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
  for n in $bad_names; do failures+=("$current_preset: $n"); done
  for n in $skip_names; do skips+=("$current_preset: $n"); done
}

# The GoogleTest reports of the Windows test executables (see cmake/SpeclineTesting.cmake).
gtest_reports() { printf '%s' "$root/build/$1/gtest-reports"; }

run_ctest() {  # run_ctest <preset> <tag> <ctest args...>
  local preset=$1 tag=$2
  shift 2
  local report="$root/build/$preset/ctest-$tag.xml"
  rm -f "$report"
  ctest --preset "$preset" --no-tests=ignore --output-junit "$report" "$@"
  if is_windows "$preset"; then
    count_report ctest "$report" "$(gtest_reports "$preset")"
  else
    count_report ctest "$report"
  fi
}

# The Linux host tool runs the Windows program under Wine and compares its reply with the Linux
# program's. It needs both builds, so it runs here, in this phase's Wine prefix and server, and
# counts with the Windows tests; ctest of the linux preset leaves it out.
run_wine_comparison() {  # run_wine_comparison <windows preset>
  local host_tests=$root/build/linux/bin/host_tests exe=$root/build/$1/bin/specline.exe
  local name=RunTest.WindowsProgramUnderWineGivesTheSameReply
  local report=$root/build/$1/wine-comparison.xml
  if [ ! -x "$host_tests" ] || [ ! -x "$root/build/linux/bin/specline-host" ] || [ ! -f "$exe" ]; then
    log "$name: skipped, it needs build/linux (host_tests, specline-host) and $exe"
    skipped=$((skipped + 1)); skips+=("$1: $name (no linux build)")
    return
  fi
  rm -f "$report"
  env "${wine_env[@]}" SPECLINE_HOST_TEST_EXE="$exe" "$host_tests" --gtest_filter="$name" \
    --gtest_output="xml:$report" </dev/null
  count_report gtest "$report"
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

  if [ "$preset" = windows-x86 ] && ! specline_machine_runs_32bit_wine; then
    # The kernel of this machine runs 64-bit programs only (no IA-32 emulation): it is built, but
    # no 32-bit Windows program can start here.
    log "$preset: tests skipped: this machine cannot run 32-bit programs"
    skipped=$((skipped + 1)); skips+=("$preset: all tests (this machine cannot run 32-bit programs)")
    return
  fi

  if is_windows "$preset"; then
    use_wine_of "$preset"
    phase "$preset: wine start"
    start_wine || { failed=$((failed + 1)); failures+=("$preset: wine start"); phase_end; return; }
    phase_end
  fi

  # cmake/wine-run.sh runs every test executable in this same prefix; the window tests and
  # specline-host start Wine by the same loader
  if is_windows "$preset"; then
    export SPECLINE_WINEPREFIX=$wineprefix
    [ "$wine_loader" = wine ] || export WINELOADER=$wine_loader
  fi
  phase "$preset: tests"
  # reports of an earlier run would be counted again
  is_windows "$preset" && rm -rf "$(gtest_reports "$preset")"
  run_ctest "$preset" batch -LE gui
  is_windows "$preset" && run_wine_comparison "$preset"
  phase_end

  phase "$preset: gui tests"
  if is_windows "$preset"; then
    # Wine's desktop process keeps the display (or the lack of one) that it was started with.
    stop_wine
    start_wine DISPLAY="$gui_display"
  fi
  DISPLAY=$gui_display run_ctest "$preset" gui -L gui
  is_windows "$preset" && stop_wine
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
if [ ${#failures[@]} -gt 0 ]; then
  log "failed"
  printf '   %s\n' "${failures[@]}"
fi
echo "$skipped tests skipped"
[ ${#skips[@]} -eq 0 ] || printf '   %s\n' "${skips[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
