#!/usr/bin/env bash
# Peak memory of a batch run ("2") whose request is two picked points followed by 60 MB of line
# breaks (LF, CR, CR LF), and whether the reply still draws them; then the same under a 1 GB
# address-space limit. The goal: under 250 MB, with the points drawn.
#
#   bench/load_memory.sh [program...]
#       default: build/linux/bin/specline (built here); give more programs to compare them, for
#       example a build of an earlier commit.
#   SPECLINE_BENCH_MEGABYTES (default 60): size of the line breaks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target specline >/dev/null
  programs=(build/linux/bin/specline)
fi
megabytes=${SPECLINE_BENCH_MEGABYTES:-60}
status=0
python3 bench/load_memory/measure.py --megabytes "$megabytes" "${programs[@]}" || status=1
echo
python3 bench/load_memory/measure.py --megabytes "$megabytes" --limit-as-mb 1024 "${programs[@]}" ||
  status=1
exit $status
