#!/usr/bin/env bash
# Builds zarnovik.exe a second time from a copy of the same sources in a folder whose name has
# a space, in a build folder of its own, and compares it with the build's byte for byte: one
# commit makes one exe wherever it is built, so that anyone can check a released exe against
# its sources. GoogleTest is built there too, since its forced include is the one flag that
# names a path in the tree.
# Arguments: the source folder, the build's exe, its build type.
set -euo pipefail

source=$1 exe=$2 build_type=$3
work=$(mktemp -d /tmp/zarnovik-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT

copy="$work/zarnovik sources"
mkdir "$copy"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=node_modules -cf - . | tar -C "$copy" -xf -
if ! { cmake -S "$copy" -B "$work/build" --toolchain "$copy/cmake/toolchains/mingw-w64.cmake" \
         -DCMAKE_BUILD_TYPE="$build_type" -DZARNOVIK_BUILD_TESTS=ON -DZARNOVIK_WARNINGS_AS_ERRORS=ON &&
       cmake --build "$work/build" --target zarnovik gtest --parallel 4; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "FAIL: the second build, from a folder whose name has a space, failed" >&2
  exit 1
fi
if ! cmp "$exe" "$work/build/zarnovik.exe"; then
  echo "FAIL: a second build of the same sources made another exe" >&2
  exit 1
fi
echo "a second build, from '$copy', made the same $(stat -c %s "$exe") bytes"
