#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need, when some are missing.
# The list is scripts/packages.txt: one package a line, # starts a comment.
set -euo pipefail
list=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages.txt

packages=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  read -r package rest <<<"$line" || true
  [ -n "${package:-}" ] || continue
  if [ -n "${rest:-}" ]; then
    echo "install-deps: one package a line in $list: $line" >&2
    exit 1
  fi
  packages+=("$package")
done <"$list"
if [ "${#packages[@]}" -eq 0 ]; then
  echo "install-deps: no package in $list" >&2
  exit 1
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "== installing ${missing[*]}"
# 32-bit Wine comes from Debian's i386 architecture, which a fresh amd64 system does not enable.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
