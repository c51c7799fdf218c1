#!/usr/bin/env bash
# Makes the Windows release with cpack into a temporary folder and checks what a player gets:
# the zip and the installer with SHA256SUMS beside them, which must match; in the zip the exe,
# LICENSE.txt and README.txt in one folder named after the zip, both texts with Windows line
# ends so that Notepad shows them, and the build's own exe, byte for byte, which imports only
# KnownDLLs (a static build: none of mingw's libstdc++, libgcc or winpthread DLLs) and tells
# its version under wine. Then the exe from the zip runs with a winmm.dll planted beside it,
# which must not be loaded. (The installer is tried in check_windows_installer.sh.)
# Arguments: the build's CPackConfig.cmake, the project version, the build's exe, the wine
# emulator script, its prefix and the planted DLL.
set -euo pipefail

config=$1 version=$2 built_exe=$3 emulator=$4 prefix=$5 planted=$6
name=zarnovik-$version-windows-x86_64
. "$(dirname "$0")/release_checks.sh"
make_release "$config"

released=$(cd "$work/out" && find . -maxdepth 1 -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$released" = "./SHA256SUMS ./$name.msi ./$name.zip " ] || fail "cpack made $released"
if [ -f "$work/out/SHA256SUMS" ]; then
  summed=$(cut -d ' ' -f 3 "$work/out/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')
  [ "$summed" = "$name.msi $name.zip " ] || fail "SHA256SUMS names $summed, not the zip and the installer"
  (cd "$work/out" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not match the packages"
fi
zip=$work/out/$name.zip
[ -f "$zip" ] || { echo "FAIL: no $name.zip, cpack made: $(ls "$work/out")" >&2; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")

listed=$(cd "$work/unpacked" && find . -type f | sort | tr '\n' ' ')
expected="./$name/LICENSE.txt ./$name/README.txt ./$name/zarnovik.exe "
[ "$listed" = "$expected" ] || fail "the zip holds $listed, not $expected"

exe=$work/unpacked/$name/zarnovik.exe
cmp -s "$built_exe" "$exe" || fail "the zip's exe is not the build's exe, byte for byte"
# KnownDLLs only, which Windows loads from its own folder whatever lies beside the exe: any
# other DLL, even one of Windows' own, is looked for in the exe's folder first.
known_dlls='^(kernel32|msvcrt|ole32)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
[ -n "$imports" ] || fail "objdump found no imports in the exe"
for dll in $imports; do
  echo "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$known_dlls" || fail "the exe imports $dll"
done
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_'; then fail "the exe is not stripped"; fi
# Windows 7, as README.txt says, and no later: the sources see Windows 7's API only.
subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^MajorSubsystemVersion/ {major=$2} /^MinorSubsystemVersion/ {minor=$2} END {print major "." minor}')
[ "$subsystem" = "6.1" ] || fail "the exe's header claims Windows $subsystem, not 6.1 (Windows 7)"
# A console program, so that Windows opens a console for it from Explorer and the Start menu.
grep -q '^Subsystem.*(Windows CUI)' <<<"$(x86_64-w64-mingw32-objdump -p "$exe")" || fail "the exe is not a console program"
grep -q "Windows 7 and later" "$work/unpacked/$name/README.txt" || fail "README.txt does not say Windows 7 and later"

# What Explorer, File Properties and Windows read from the exe: an icon, version information
# with the project's version, and the manifest (Windows 7 to 11, UTF-8 as the code page).
resource_types=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/The .rsrc Resource Directory/,$p' |
  sed -n 's/^[0-9a-f]\{3\}   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
for type in "0x00000e icon group" "0x000010 version information" "0x000018 manifest"; do
  case " $resource_types" in *" ${type%% *} "*) ;; *) fail "the exe has no ${type#* } (resource types: $resource_types)" ;; esac
done
for field in FileVersion ProductVersion; do
  value=$(strings -el "$exe" | grep -A1 -x "$field" | sed -n 2p)
  [ "$value" = "$version" ] || fail "the exe's $field is '$value', not $version"
done
for field in ProductName FileDescription LegalCopyright; do
  strings -el "$exe" | grep -qx "$field" || fail "the exe's version information has no $field"
done
grep -aq '<activeCodePage[^>]*>UTF-8</activeCodePage>' "$exe" || fail "the exe's manifest does not ask for UTF-8"
[ "$(grep -ao '<supportedOS Id=' "$exe" | wc -l)" -eq 4 ] || fail "the exe's manifest does not name Windows 7, 8, 8.1 and 10"

# Both texts with Windows' line ends on every line, and the same words as the tree's.
for text in "LICENSE.txt LICENSE" "README.txt doc/windows/README.txt"; do
  shipped=$work/unpacked/$name/${text%% *}
  if grep -q $'[^\r]$\|^$' "$shipped"; then fail "${text%% *} has lines without Windows line ends"; fi
  tr -d '\r' <"$shipped" | cmp -s - "$(dirname "$0")/../../${text#* }" || fail "${text%% *} is not ${text#* }"
done

answer=$("$emulator" "$prefix" "$exe" --version 2>&1) || fail "the exe from the zip did not run: $answer"
[ "$answer" = "zarnovik $version" ] || fail "the exe from the zip says '$answer', not 'zarnovik $version'"

# Windows' own search order (wine's builtin DLLs would otherwise come first): the exe's folder
# before the system's for every DLL that is not a KnownDLL.
cp "$planted" "$(dirname "$exe")/winmm.dll"
WINEDLLOVERRIDES=winmm=n,b "$emulator" "$prefix" "$exe" --version >/dev/null 2>&1 || fail "the exe did not run beside a planted winmm.dll"
[ ! -e "$(dirname "$exe")/planted-dll-ran" ] || fail "the exe loaded a winmm.dll planted beside it"

[ "$failures" -eq 0 ] || exit 1
echo "the zip $name.zip holds what it should"
