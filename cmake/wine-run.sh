#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix and a Japanese locale, so that
# the ANSI code page is 932 as on the machines the program is written for.
# SPECLINE_WINEPREFIX may name the prefix; by default it sits in build/windows/wineprefix.
set -e
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${SPECLINE_WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi
exec wine "$@"
