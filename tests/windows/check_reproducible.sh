#!/usr/bin/env bash
# Builds zarnovik.exe a second time from the same sources, in a folder of its own, and compares
# it with the build's byte for byte: one commit makes one exe wherever it is built, so that
# anyone can check a released exe against its sources.
# Arguments: the source folder, the build's exe, its build type.
set -euo pipefail

source=$1 exe=$2 build_type=$3
work=$(mktemp -d /tmp/zarnovik-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! { cmake -S "$source" -B "$work/build" --toolchain "$source/cmake/toolchains/mingw-w64.cmake" \
         -DCMAKE_BUILD_TYPE="$build_type" -DZARNOVIK_BUILD_TESTS=OFF -DZARNOVIK_WARNINGS_AS_ERRORS=ON &&
       cmake --build "$work/build" --target zarnovik --parallel 4; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "FAIL: the second build failed" >&2
  exit 1
fi
if ! cmp "$exe" "$work/build/zarnovik.exe"; then
  echo "FAIL: a second build of the same sources made another exe" >&2
  exit 1
fi
echo "a second build made the same $(stat -c %s "$exe") bytes"
