#!/usr/bin/env bash
# Makes the Windows release with cpack into a temporary folder and tries its installer as a
# player would, under wine without an administrator: msiexec installs it quietly, the installed
# exe is the build's and tells its version, the Start menu holds a shortcut to it and the
# uninstaller entry names the project's version; msiexec removes it by its product code, and
# the user's programs folder, Start menu and the installer's caches are as they were before.
# wine's menu builder is kept out, so that nothing reaches this machine's own desktop menus.
# Arguments: the build's CPackConfig.cmake, the project version, the build's exe, the wine
# emulator script and its prefix.
set -euo pipefail

config=$1 version=$2 built_exe=$3 emulator=$4 prefix=$5
name=zarnovik-$version-windows-x86_64
. "$(dirname "$0")/release_checks.sh"
make_release "$config"
msi=$work/out/$name.msi
[ -f "$msi" ] || { echo "FAIL: cpack made no $name.msi" >&2; exit 1; }

export WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine_run() { "$emulator" "$prefix" "$@" </dev/null 2>&1 | tr -d '\r'; }
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' -v key="$1" '$1 == key { print $2 }'; }
product=$(property ProductCode)
[ "$(property ProductVersion)" = "$version" ] || fail "the installer's ProductVersion is '$(property ProductVersion)', not $version"
[ -z "$(property ALLUSERS)" ] || fail "the installer sets ALLUSERS=$(property ALLUSERS): it would ask for an administrator"

# A product left installed by an earlier run that failed half-way is removed first.
wine_run msiexec /x "$product" /qn >/dev/null || true
user=$(wine_run cmd /c 'echo %USERNAME%')
home=$prefix/drive_c/users/$user
programs="$home/AppData/Local/Programs"
start_menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
# Where an install leaves files: the programs folder, the Start menu, and what lies in the
# installers' caches (folders of Windows' own, which stay).
snapshot() {
  {
    find "$programs" "$start_menu" 2>/dev/null || true
    find "$home/AppData/Roaming/Microsoft/Installer" "$prefix/drive_c/windows/Installer" -mindepth 1 2>/dev/null || true
  } | LC_ALL=C sort
}
# The uninstaller entry, where Windows keeps it for a product of one user (HKCU) or where wine
# does (HKLM).
uninstall_entry() {
  local root entry
  for root in HKCU HKLM; do
    if entry=$(wine_run reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"); then
      echo "$entry"
      return 0
    fi
  done
  return 1
}
snapshot >"$work/before"

installing=$(wine_run msiexec /i "Z:${msi//\//\\}" /qn) || fail "msiexec /i failed: $installing"
installed="$programs/Zarnovik/zarnovik.exe"
if [ -f "$installed" ]; then
  cmp -s "$built_exe" "$installed" || fail "the installed exe is not the build's"
  answer=$(wine_run "$installed" --version) || fail "the installed exe did not run: $answer"
  [ "$answer" = "zarnovik $version" ] || fail "the installed exe says '$answer', not 'zarnovik $version'"
else
  fail "no zarnovik.exe in the user's programs folder; installed: $(find "$programs" 2>/dev/null | tr '\n' ' ')"
fi
shortcut="$start_menu/Zarnovik.lnk"
if [ -f "$shortcut" ]; then
  strings -a "$shortcut" | grep -q 'Programs\\Zarnovik\\zarnovik\.exe$' ||
    fail "the Start menu's shortcut does not open the installed exe: $(strings -a "$shortcut" | tr '\n' ' ')"
else
  fail "no Zarnovik shortcut in the Start menu"
fi
if entry=$(uninstall_entry); then
  grep -Eq '^ +DisplayName +REG_SZ +Zarnovik$' <<<"$entry" || fail "the uninstaller entry names no Zarnovik: $entry"
  grep -Eq "^ +DisplayVersion +REG_SZ +$version\$" <<<"$entry" || fail "the uninstaller entry's version is not $version: $entry"
else
  fail "no uninstaller entry for $product"
fi

removing=$(wine_run msiexec /x "$product" /qn) || fail "msiexec /x failed: $removing"
snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "the removal left behind: $(tr '\n' ' ' <"$work/left")"
if entry=$(uninstall_entry); then fail "the uninstaller entry is still there: $entry"; fi
if kept=$(wine_run reg query 'HKCU\Software\Zarnovik'); then fail "the installer's registry key is still there: $kept"; fi

[ "$failures" -eq 0 ] || exit 1
echo "$name.msi installed, ran and was removed without a trace"
