#!/bin/sh
# wine-emulator.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows program of the build under wine
# in the build's own wine prefix, made quietly on first use. It is the emulator of ctest and of
# gtest's test discovery. A wineserver that wine starts by itself inherits the caller's output
# and lingers on it after each program, so ctest would wait seconds for every test: the one
# started here, detached from every stream, serves all the programs and ends half a minute
# after the last one,
# with wine's background programs.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$prefix"
{
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i 9>&- || true
    # wineboot's own server must be gone before the lasting one can start.
    wineserver -w || true
  fi
  # Fails at once when the server already runs. A new one starts wine's own background
  # programs with the first program it serves, and they live as long as it does: started here,
  # they too hold none of the caller's streams.
  # Neither may keep the lock.
  if wineserver -p30 9>&-; then wineboot 9>&- || true; fi
} 9>"$prefix.lock" </dev/null >/dev/null 2>&1
# Debian's wine has no preloader to reserve Windows' fixed addresses before anything else is
# mapped, so with the layout randomised, now and then the shared user data's page is already
# taken: wine then ends at once with status 1, saying why only on its err channel (hidden
# here). Without randomisation the layout is the same on every run, and that page free.
exec setarch -R wine "$@"
