#!/usr/bin/env bash
# Runs a Windows executable under Wine in the environment of cmake/wine-env.sh: the prefix of its
# build folder, a Japanese locale (code page 932, as on the machines the program is written for),
# no installer dialogs, no desktop menu entries. SPECLINE_WINEPREFIX may name another prefix.
# No X display is needed unless the program opens a window.
set -e
# shellcheck source=cmake/wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exe_dir=$(cd "$(dirname "${1:-.}")" 2>/dev/null && pwd) || exe_dir=
specline_wine_env "${SPECLINE_WINEPREFIX:-$(specline_wine_prefix_for "$exe_dir")}"
export "${wine_env[@]}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests run in parallel: only one of them creates the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine_loader" wineboot --init >/dev/null 2>&1 || true
      # The registry files appear only when the server that wineboot started has ended.
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine_loader" "$@"
