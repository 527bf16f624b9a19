#!/usr/bin/env bash
# The Windows package as a user meets it, in a fresh Wine prefix of its own: the zip's content, a
# silent install into a plug-in folder that already holds another plug-in, an upgrade over an
# older version, a job through korvo-host.exe against the installed library, and an uninstall
# that leaves the other plug-in and the user's own settings and word files behind.
#
# usage: install-under-wine.sh SOURCE_DIR BUILD_DIR FIXTURES_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
fixtures=$3
host=$build_dir/bin/korvo-host.exe
lang=sl_SI
plugin=KorvoQASpellerH_$lang
version=$(sed -n 's/^VERSION=//p' "$build_dir/package-info.txt")
older=0.9.0.1

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Both packages from the build as it is (this version and an older label for the upgrade), made
# while the fresh prefix boots.
"$source_dir/scripts/package" "$lang" --skip-build --out "$scratch/package" >"$scratch/package.log" 2>&1 &
new_package=$!
"$source_dir/scripts/package" "$lang" --skip-build --out "$scratch/old" --version-label "$older" \
  >"$scratch/old-package.log" 2>&1 &
old_package=$!
# The Croatian plug-in shares the plug-in folder and its spelling library (its tree is built by
# the language_job_hr_HR test, which runs first).
"$source_dir/scripts/package" hr_HR --skip-build --out "$scratch/hr" >"$scratch/hr-package.log" 2>&1 &
hr_package=$!
wineboot --init >/dev/null 2>&1
wait "$hr_package" || { cat "$scratch/hr-package.log"; fail "packaging hr_HR"; }
wait "$new_package" || { cat "$scratch/package.log"; fail "packaging"; }
wait "$old_package" || { cat "$scratch/old-package.log"; fail "packaging $older"; }
name=KorvoQASpeller-$lang-$version
zip=$scratch/package/$name.zip
setup=$scratch/package/$name-setup.exe
old_setup=$scratch/old/KorvoQASpeller-$lang-$older-setup.exe
[ -f "$zip" ] && [ -f "$setup" ] && [ -f "$old_setup" ] || fail "the packages were not written"

# The zip: the plug-in folder's four files, README.txt and the licences, nothing else.
expected_zip="$name/
$name/$plugin.dll
$name/README.txt
$name/hunspelldll.dll
$name/licences/
$name/licences/KorvoQASpeller.txt
$name/licences/common/
$name/licences/common/GPL-2.txt
$name/licences/common/GPL-3.txt
$name/licences/common/LGPL-2.1.txt
$name/licences/common/LGPL-3.txt
$name/licences/common/MPL-1.1.txt
$name/licences/common/MPL-2.0.txt
$name/licences/dictionary-copyright.txt
$name/licences/gcc-runtime-copyright.txt
$name/licences/hunspell-COPYING.LESSER.txt
$name/licences/hunspell-COPYING.MPL.txt
$name/licences/hunspell-COPYING.txt
$name/licences/hunspell-copyright.txt
$name/licences/mingw-w64-copyright.txt
$name/$lang.aff
$name/$lang.dic"
listed=$(cd "$scratch" && cmake -E tar tf "$zip" | LC_ALL=C sort)
[ "$listed" = "$(LC_ALL=C sort <<<"$expected_zip")" ] || { echo "$listed"; fail "the zip holds other files"; }
mkdir "$scratch/unzipped"
(cd "$scratch/unzipped" && cmake -E tar xf "$zip")
unzipped=$scratch/unzipped/$name
for f in "$plugin.dll" hunspelldll.dll "$lang.aff" "$lang.dic"; do
  cmp -s "$unzipped/$f" "$build_dir/bin/$f" || fail "$f in the zip is not the built one"
done
grep -q "version $version" "$unzipped/README.txt" || fail "README.txt does not name version $version"
grep -q $'\r$' "$unzipped/README.txt" || fail "README.txt does not have Windows line ends"
grep -q "Laszlo Nemeth" "$unzipped/licences/hunspell-copyright.txt" || fail "Hunspell's copyright is not the one of its source"
grep -q "sl_SI" "$unzipped/licences/dictionary-copyright.txt" || fail "the dictionary's copyright does not cover sl_SI"

# The fresh prefix (made above, with the display set) and a host plug-in folder with another
# plug-in in it.
wineserver -w
localappdata=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')
temp=$(wine cmd /c echo %TEMP% | tr -d '\r')
unix() { winepath -u "$1" | tr -d '\r'; }
folder_win='C:\Korvo Host\Plug-ins'
folder=$(unix "$folder_win")
mkdir -p "$folder"
echo "another vendor's plug-in" >"$folder/OtherPlugin.dll"

# NSIS reads /D= unquoted from the raw command line, and the uninstall string is a command line
# of its own: each runs as written from a batch file, as the system would run it.
run_setup() {
  local status=0
  printf '@%s\r\n' "$1" >"$scratch/prefix/drive_c/run-setup.bat"
  wine cmd /c 'C:\run-setup.bat' >/dev/null 2>&1 || status=$?
  wineserver -w
  echo "  ($SECONDS s) $1: $status" >&2
  return $status
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\'$plugin
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
installed_files() { (cd "$folder" && find . -mindepth 1 | LC_ALL=C sort); }

cp "$old_setup" "$scratch/prefix/drive_c/old-setup.exe"
cp "$setup" "$scratch/prefix/drive_c/setup.exe"
run_setup "C:\\old-setup.exe /S /D=$folder_win" || fail "the silent install of $older failed"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$older" ] || fail "$older is not registered"
for f in "$plugin.dll" hunspelldll.dll "$lang.aff" "$lang.dic" "$plugin/README.txt" \
         "$plugin/Uninstall.exe" "$plugin/licences/hunspell-copyright.txt"; do
  [ -f "$folder/$f" ] || fail "$f was not installed"
done

# The user's own stored files, as a confirmed review in working mode 0 leaves them: qwerzx is a
# remembered false alarm.
settings=$(unix "$temp")/Korvo
mkdir -p "$settings"
{ printf '\xa5\x5a\0\0\0\0\0\0\x06\0\0\0\x07\0\0\0'; head -c 240 /dev/zero; } >"$settings/KorvoQASpellerF1.cfg"
printf 'qwerzx\r\n' | iconv -f UTF-8 -t UTF-16LE >"$settings/KorvoQASpellerF1.cfg.items"
cp "$settings/KorvoQASpellerF1.cfg" "$settings/KorvoQASpellerF1.cfg.items" "$scratch/"

# The upgrade: no folder given, so it goes where the older version is.
run_setup 'C:\setup.exe /S' || fail "the silent upgrade failed"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "the upgrade did not register $version"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$folder_win" ] || fail "the upgrade moved the plug-in"
[ "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r' | grep -c "$plugin")" = 1 ] ||
  fail "more than one uninstall entry"
[ ! -e "$(unix "$localappdata")/Korvo/Plugins" ] || fail "the upgrade installed a second copy in the default folder"
for f in "$plugin.dll" hunspelldll.dll "$lang.aff" "$lang.dic"; do
  cmp -s "$folder/$f" "$unzipped/$f" || fail "$f is not the one of the package after the upgrade"
done
cmp -s "$folder/$plugin/README.txt" "$unzipped/README.txt" || fail "README.txt was not upgraded"
expected_files=$(printf '%s\n' "./$plugin" "./$plugin.dll" "./$plugin/README.txt" \
  "./$plugin/Uninstall.exe" "./$plugin/licences" ./OtherPlugin.dll ./hunspelldll.dll \
  "./$lang.aff" "./$lang.dic" | LC_ALL=C sort)
[ "$(installed_files | grep -v '/licences/')" = "$expected_files" ] ||
  { installed_files; fail "unexpected files in the plug-in folder"; }

# The older installer, run silently again, leaves the newer version alone.
run_setup 'C:\old-setup.exe /S' && fail "the older installer replaced the newer version silently"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "the older installer changed the registration"
cmp -s "$folder/$plugin/README.txt" "$unzipped/README.txt" || fail "the older installer replaced files"

# A job through the installed library, as the host loads it from the plug-in folder.
info=$(wine "$host" --info --plugin "$folder_win\\$plugin.dll" | tr -d '\r')
grep -qxF 'Function 1: Slovenian' <<<"$info" || fail "the installed plug-in declares: $info"
status=0
(cd "$fixtures" && wine "$host" --plugin "$folder_win\\$plugin.dll" job.tsv) >"$scratch/out.txt" 2>&1 || status=$?
[ "$status" = 1 ] || { cat "$scratch/out.txt"; fail "the job exited with $status, expected 1"; }
found=$(tr -d '\r' <"$scratch/out.txt" | cut -f1,2)
# qwerzx is the user's remembered false alarm: the installed plug-in read the stored files.
[ "$found" = $'blorfik\t1' ] || { cat "$scratch/out.txt"; fail "the installed plug-in reported: $found"; }

# A second language in the same folder: uninstalling the first keeps the spelling library they
# share, and the second still works.
cp "$scratch/hr/KorvoQASpeller-hr_HR-$version-setup.exe" "$scratch/prefix/drive_c/hr-setup.exe"
run_setup "C:\hr-setup.exe /S /D=$folder_win" || fail "the silent install of hr_HR failed"
[ -f "$folder/KorvoQASpellerH_hr_HR.dll" ] && [ -f "$folder/hr_HR.dic" ] || fail "hr_HR was not installed"

# The uninstall, as the system's list of programs runs it.
quiet=$(reg_value "$uninstall_key" QuietUninstallString)
[ -n "$quiet" ] || fail "no QuietUninstallString"
run_setup "$quiet" || fail "the uninstall failed"
for f in "$plugin.dll" "$lang.aff" "$lang.dic" "$plugin"; do
  [ ! -e "$folder/$f" ] || fail "the uninstall left $f"
done
[ -f "$folder/hunspelldll.dll" ] || fail "the uninstall took the spelling library the Croatian plug-in needs"
status=0
wine "$host" --plugin "$folder_win\KorvoQASpellerH_hr_HR.dll" "$(winepath -w "$source_dir/tests/languages/hr_HR.tsv")" \
  >"$scratch/hr.txt" 2>&1 || status=$?
[ "$status" = 1 ] && [ "$(tr -d '\r' <"$scratch/hr.txt" | cut -f1,2 | LC_ALL=C sort)" = "$(LC_ALL=C sort "$source_dir/tests/languages/hr_HR.expected")" ] ||
  { cat "$scratch/hr.txt"; fail "the Croatian plug-in no longer works after the Slovenian one went"; }
run_setup "$(reg_value "${uninstall_key%"$plugin"}KorvoQASpellerH_hr_HR" QuietUninstallString)" ||
  fail "the hr_HR uninstall failed"
[ "$(installed_files)" = "./OtherPlugin.dll" ] || { installed_files; fail "the uninstalls left files or took another's"; }
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is still registered"
! wine reg query 'HKCU\Software\Norvik' >/dev/null 2>&1 || fail "the plug-in's registry key is still there"
cmp -s "$settings/KorvoQASpellerF1.cfg" "$scratch/KorvoQASpellerF1.cfg" &&
  cmp -s "$settings/KorvoQASpellerF1.cfg.items" "$scratch/KorvoQASpellerF1.cfg.items" ||
  fail "the uninstall touched the user's settings or word file"

# A first install into the default folder, then a reinstall into another folder, which takes the
# first copy and the folders made for it away, and the uninstall of that: nothing is left.
run_setup 'C:\setup.exe /S' || fail "the silent install into the default folder failed"
default=$(unix "$localappdata")/Korvo/Plugins
[ -f "$default/$plugin.dll" ] || fail "nothing was installed in $localappdata\Korvo\Plugins"
moved_win='C:\Moved\Plug-ins'
run_setup "C:\setup.exe /S /D=$moved_win" || fail "the reinstall into another folder failed"
[ -f "$(unix "$moved_win")/$plugin.dll" ] || fail "nothing was installed in $moved_win"
[ ! -e "$(unix "$localappdata")/Korvo" ] || { find "$(unix "$localappdata")/Korvo"; fail "the first copy is still there"; }
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$moved_win" ] || fail "the new folder is not registered"
run_setup "$(reg_value "$uninstall_key" QuietUninstallString)" || fail "the last uninstall failed"
[ ! -e "$(unix 'C:\Moved')" ] || { find "$(unix 'C:\Moved')"; fail "the folders the installer made are still there"; }
[ -f "$settings/KorvoQASpellerF1.cfg.items" ] || fail "the settings went with the plug-in"

echo "ok: $name installs, upgrades $older in place, runs a job and uninstalls cleanly under Wine"
