#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder, unpacks it with dpkg-deb and
# checks what a user would get: lintian finds no error and no warning, and even pedantically no
# missing hardening; the binary runs from /usr/games and tells its version, the Depends line
# worked out by dpkg-shlibdeps names the ncurses libraries and nothing of speech, which it
# suggests, the changelog's newest entry is this version, and the compressed manual page
# formats and lints clean. What the desktop reads: a menu entry that opens a terminal,
# AppStream metainfo for software centres with a caption to every screenshot, each passing its
# validator, and the icon it names in the hicolor theme. Last, cpack refuses to make a package
# without dpkg-shlibdeps rather than leave out Depends.
# Arguments: the build's CPackConfig.cmake, the project version, its compile_commands.json, and
# its build type.
set -euo pipefail

config=$1 version=$2 compile_commands=$3 build_type=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in cpack dpkg-deb dpkg-shlibdeps groff man lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (packages dpkg-dev, groff-base, man-db, lintian, desktop-file-utils, appstream)" >&2; exit 1; }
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
if ! lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian reports: $(grep -v 'running with root privileges' "$work/lintian.log")"
fi
# Debian builds every package with dpkg-buildflags' hardening, and so is this binary (an
# override says why lintian cannot see the fortified calls: doc/debian/lintian-overrides).
if grep 'hardening-no-' "$work/lintian.log" >"$work/hardening.log"; then
  fail "the binary lacks hardening: $(cat "$work/hardening.log")"
fi
# What that override takes on trust: every source of the game is compiled with fortification,
# in the optimised builds that packages are made from (cmake/hardening.cmake); the sanitizers'
# builds check their own way and are never shipped.
case $build_type in
  Release | MinSizeRel)
    unfortified=$(awk '/"command":/ { command = $0 } /"file":/ && $0 ~ /\/src\// && command !~ /-D_FORTIFY_SOURCE=2/ { ++count }
                       END { print count + 0 }' "$compile_commands")
    [ "$unfortified" -eq 0 ] || fail "$unfortified of the game's sources are compiled without -D_FORTIFY_SOURCE=2"
    ;;
  *) echo "fortification: not checked in a $build_type build, which has none" ;;
esac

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

# The menu entry: a terminal program, among the arcade games, starting the packaged binary,
# with the icon the package holds at the sizes menus ask for.
desktop=$(find "$work/root/usr/share/applications" -name '*.desktop' 2>/dev/null)
if [ "$(wc -w <<<"$desktop")" -eq 1 ]; then
  checked=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed: $checked"
  [ -z "$checked" ] || fail "desktop-file-validate reports: $checked"
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(entry Terminal)" = true ] || fail "the menu entry does not open a terminal: Terminal=$(entry Terminal)"
  [ "$(entry Categories)" = "Game;ArcadeGame;" ] || fail "the menu entry's Categories are '$(entry Categories)'"
  [ -x "$work/root$(entry Exec)" ] || fail "the menu entry starts '$(entry Exec)', which the package does not hold"
  for size in 16 32 48 64 128 256; do
    icon="$work/root/usr/share/icons/hicolor/${size}x$size/apps/$(entry Icon).png"
    if [ -f "$icon" ]; then
      # A PNG's width and height are the big-endian words at bytes 16 and 20.
      shown=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
      [ "$shown" = "${size}x$size" ] || fail "the ${size}x$size icon is $shown"
    else
      fail "no ${size}x$size icon named $(entry Icon) in hicolor"
    fi
  done
else
  fail "expected one menu entry in usr/share/applications, found: $desktop"
fi

# What software centres show: valid metainfo for this version, launching that menu entry.
metainfo=$(find "$work/root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [ "$(wc -w <<<"$metainfo")" -eq 1 ]; then
  checked=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate reports: $checked"
  grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the metainfo's release is not $version"
  screenshots=$(grep -c '<screenshot[ >]' "$metainfo") || true
  captions=$(grep -c '<caption>[^<]' "$metainfo") || true
  [ "$screenshots" -gt 0 ] && [ "$captions" -eq "$screenshots" ] ||
    fail "the metainfo has $screenshots screenshots and $captions captions"
else
  fail "expected one metainfo file in usr/share/metainfo, found: $metainfo"
fi

# Without dpkg-shlibdeps (hidden behind /dev/null, which is no program, in a mount namespace of
# this test's own), cpack must fail and say why rather than make a package naming no Depends.
shlibdeps=$(command -v dpkg-shlibdeps)
if unshare --mount --map-root-user true 2>/dev/null; then
  if unshare --mount --map-root-user sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$shlibdeps" \
    cpack --config "$config" -G DEB -B "$work/without" >"$work/without.log" 2>&1; then
    fail "cpack made a package without dpkg-shlibdeps: $(ls "$work/without")"
  elif ! grep -q 'dpkg-shlibdeps is missing.*dpkg-dev' <<<"$(tr '\n' ' ' <"$work/without.log")"; then
    fail "cpack failed without dpkg-shlibdeps but did not say so: $(cat "$work/without.log")"
  fi
else
  echo "note: no mount namespace to be had here, so cpack without dpkg-shlibdeps was not tried"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") is sound"
