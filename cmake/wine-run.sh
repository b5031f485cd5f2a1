#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix and a Japanese locale, so that
# the ANSI code page is 932 as on the machines the program is written for.
# SPECLINE_WINEPREFIX may name the prefix. By default the executables of the windows preset use
# build/windows/wineprefix, those of windows-x86 the 32-bit build/windows-x86/wineprefix (test.sh
# runs each with a server of its own), and every other build folder shares build/wineprefix-dev,
# so that a developer's test run and test.sh never meet.
# No X display is needed unless the program opens a window; Wine's .NET and HTML installers are
# switched off so that a first start never waits on a dialog, and no desktop menu entries are made.
set -e
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe_dir=$(cd "$(dirname "${1:-.}")" 2>/dev/null && pwd) || exe_dir=
case "$exe_dir/" in
  "$here/build/windows/"*) default_prefix=$here/build/windows/wineprefix ;;
  "$here/build/windows-x86/"*) default_prefix=$here/build/windows-x86/wineprefix ;;
  *) default_prefix=$here/build/wineprefix-dev ;;
esac
export WINEPREFIX=${SPECLINE_WINEPREFIX:-$default_prefix}
# The 32-bit preset's prefix is made as a 32-bit Windows, so its tests never run under WoW64.
case "$WINEPREFIX" in
  "$here/build/windows-x86/wineprefix") export WINEARCH=win32 ;;
  "$here/build/windows/wineprefix") export WINEARCH=win64 ;;
esac
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests run in parallel: only one of them creates the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot --init >/dev/null 2>&1 || true
      # The registry files appear only when the server that wineboot started has ended.
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
