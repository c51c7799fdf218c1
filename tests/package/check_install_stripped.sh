#!/usr/bin/env bash
# `cmake --install` of the build into a temporary folder, as a newcomer runs it: the binary it
# installs has no symbol table left. Arguments: the build folder.
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/zarnovik-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work" >/dev/null
binary=$(find "$work" -type f -name zarnovik)
[ -n "$binary" ] || { echo "FAIL: cmake --install installed no zarnovik" >&2; exit 1; }
if readelf -S "$binary" | grep -q '\.symtab'; then
  echo "FAIL: $binary is not stripped" >&2
  exit 1
fi
echo "cmake --install installs a stripped $binary"
