# shellcheck shell=bash
# The Wine environment of the scripts, sourced by cmake/wine-run.sh (every Windows test executable)
# and test.sh (its Wine servers): the prefix of each build and the settings of cmake/wine-env.txt.

specline_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The prefix for the executables in <folder>. Each Windows preset has its own in its build folder
# (test.sh runs each with a server of its own); every other folder shares build/wineprefix-dev, so
# that a developer's test run and test.sh never meet.
specline_wine_prefix_for() {  # specline_wine_prefix_for <folder>
  case "$1/" in
    "$specline_wine_root/build/windows/"*) echo "$specline_wine_root/build/windows/wineprefix" ;;
    "$specline_wine_root/build/windows-x86/"*) echo "$specline_wine_root/build/windows-x86/wineprefix" ;;
    *) echo "$specline_wine_root/build/wineprefix-dev" ;;
  esac
}

# Debian's wine and wineboot start Wine's 32-bit loader whenever it is installed. On a machine whose
# kernel runs 64-bit programs only, that fails ("Exec format error"): there the 64-bit loader is
# started directly, and named in WINELOADER so that the tests and specline-host start it too.
# 32-bit Windows programs cannot run on such a machine at all.
specline_wine_32bit_loader=/usr/lib/wine/wine
specline_wine_64bit_loader=/usr/lib/wine/wine64
specline_machine_runs_32bit_wine() {
  "$specline_wine_32bit_loader" --version >/dev/null 2>&1
}

# Sets the array wine_env to NAME=value words, for env or export, and wine_loader to the command
# that starts Wine: WINEPREFIX=<prefix>; WINELOADER where the 64-bit loader must be named; WINEARCH
# for a preset's prefix, made as the Windows of its processor (the 32-bit preset's as a 32-bit
# Windows, so that its tests never run under WoW64), other prefixes as Wine makes them; then the
# settings of cmake/wine-env.txt.
specline_wine_env() {  # specline_wine_env <prefix>
  local line name
  wine_env=("WINEPREFIX=$1")
  # the command that starts Wine: wine, or the loader named in WINELOADER
  wine_loader=${WINELOADER:-wine}
  if [ -z "${WINELOADER:-}" ] && [ -x "$specline_wine_64bit_loader" ] &&
     ! specline_machine_runs_32bit_wine; then
    wine_loader=$specline_wine_64bit_loader
    wine_env+=("WINELOADER=$wine_loader")
  fi
  case $1 in
    "$specline_wine_root/build/windows/wineprefix") wine_env+=(WINEARCH=win64) ;;
    "$specline_wine_root/build/windows-x86/wineprefix") wine_env+=(WINEARCH=win32) ;;
  esac
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in '' | '#'*) continue ;; esac
    name=${line%%=*}
    if [ "${name%'?'}" != "$name" ]; then
      name=${name%'?'}
      [ -n "${!name:-}" ] && continue  # the caller's own value stays
    fi
    wine_env+=("$name=${line#*=}")
  done <"$specline_wine_root/cmake/wine-env.txt"
}
