#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix and a Japanese locale, so that
# the ANSI code page is 932 as on the machines the program is written for.
# SPECLINE_WINEPREFIX may name the prefix; by default it sits in build/windows/wineprefix.
# No X display is needed unless the program opens a window; Wine's .NET and HTML installers are
# switched off so that a first start never waits on a dialog.
set -e
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${SPECLINE_WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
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
