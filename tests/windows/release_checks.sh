# Sourced by the Windows release's tests: fail counts a failure and says what it was, and
# make_release CONFIG makes the release with cpack from the build's CPackConfig.cmake into
# "$work/out", a temporary folder removed on exit, showing cpack's output only when it fails.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

make_release() {
  work=$(mktemp -d /tmp/zarnovik-release-XXXXXX)
  trap 'rm -rf "$work"' EXIT
  if ! cpack --config "$1" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not make the release" >&2
    exit 1
  fi
}
