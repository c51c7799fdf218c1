#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder, unpacks it with dpkg-deb and
# checks what a user would get: lintian finds no error and no warning, the binary runs from
# /usr/games and tells its version, the Depends line worked out by dpkg-shlibdeps names the
# ncurses libraries and nothing of speech, which it suggests, the changelog's newest entry is
# this version, and the compressed manual page formats and lints clean.
# Arguments: the build's CPackConfig.cmake, the project version.
set -euo pipefail

config=$1 version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in cpack dpkg-deb dpkg-shlibdeps groff man lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (packages dpkg-dev, groff-base, man-db, lintian)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/zarnovik-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
dpkg-deb -x "$deb" "$work/root"

# Debian's rules for a package, games among them. Root is told that lintian would rather not
# run as root; that line is no finding.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian reports: $(grep -v 'running with root privileges' "$work/lintian.log")"
fi

# The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = zarnovik ] || fail "Package is '$(dpkg-deb -f "$deb" Package)'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is '$(dpkg-deb -f "$deb" Version)', not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# dpkg-shlibdeps writes each library's package with the version its symbols need, so a bare
# name here would mean the list was typed rather than worked out.
for library in libc6 libtinfo6; do
  grep -Eq "(^|, )$library \(>= [^)]+\)(,|$)" <<<"$depends" || fail "Depends lacks '$library (>= ...)': $depends"
done
# The game draws its own frames: of ncurses it needs the terminfo library alone.
if grep -q "libncurses" <<<"$depends"; then fail "Depends names ncurses itself: $depends"; fi
# Speech is loaded only when asked for: speech-dispatcher is suggested, never depended on.
if grep -q "speechd\|speech-dispatcher" <<<"$depends"; then fail "Depends names speech: $depends"; fi
suggests=$(dpkg-deb -f "$deb" Suggests)
[ "$suggests" = speech-dispatcher ] || fail "Suggests is '$suggests', not speech-dispatcher"

# The packaged binary, against the system's libraries, without a terminal.
binary="$work/root/usr/games/zarnovik"
if [ -x "$binary" ]; then
  answer=$("$binary" --version </dev/null 2>&1) && status=0 || status=$?
  [ "$status" -eq 0 ] || fail "packaged zarnovik --version exited $status"
  [ "$answer" = "zarnovik $version" ] || fail "packaged zarnovik --version said '$answer'"
else
  fail "no executable at usr/games/zarnovik; the package holds: $(cd "$work/root" && find . -type f)"
fi

# The changelog cannot lag behind the version: its newest entry names it.
changelog="$work/root/usr/share/doc/zarnovik/changelog.gz"
if [ -f "$changelog" ]; then
  newest=$(gzip -dc "$changelog" | head -n 1)
  [[ "$newest" == "zarnovik ($version) "* ]] || fail "the changelog's newest entry is '$newest', not version $version (doc/debian/changelog)"
else
  fail "no changelog at usr/share/doc/zarnovik/changelog.gz"
fi

# The manual page: in section 6, carrying the project version, formatting without a warning.
page="$work/root/usr/share/man/man6/zarnovik.6.gz"
if [ -f "$page" ]; then
  gzip -dc "$page" >"$work/zarnovik.6"
  grep -q "^\.TH ZARNOVIK 6 .*\"zarnovik $version\"" "$work/zarnovik.6" || fail "the page's .TH line does not carry version $version"
  lint=$(groff -ww -z -man "$work/zarnovik.6" 2>&1) || fail "groff failed on the page"
  [ -z "$lint" ] || fail "groff -ww warns about the page: $lint"
  shown=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err") || fail "man -l failed on the page"
  [ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
  for heading in NAME SYNOPSIS DESCRIPTION CONTROLS SCORING 'EXIT STATUS' ENVIRONMENT; do
    grep -q "^$heading\$" <<<"$shown" || fail "the formatted page has no $heading section"
  done
  grep -q '^ZARNOVIK(6)' <<<"$shown" || fail "the formatted page has no ZARNOVIK(6) header"
else
  fail "no manual page at usr/share/man/man6/zarnovik.6.gz"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") is sound"
