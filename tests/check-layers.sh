#!/usr/bin/env bash
# The layering of the sources. Every folder of the tree that holds C or C++ sources has a layer
# below, and
#  - a file includes only files of its own folder and of folders of lower layers;
#  - a folder's bindings (its win32/, posix/, terminal/ and headless/ subfolders) sit above its
#    logic: the logic never includes them, a binding never includes a binding of another kind,
#    and only the library's main file reaches into a binding of another folder, except that a
#    binding may use the bindings of its own kind below it (review/win32 the window base in
#    platform/win32);
#  - nothing outside win32/ folders sees <windows.h> or another header of the Windows API.
# The tests and the benchmarks are the top and are held only to the last rule. Prints every
# offending include.
# usage: tests/check-layers.sh SOURCE-DIR
set -uo pipefail
cd "$1" || exit 2

declare -A layer=([platform]=0 [model]=1 [hunspelldll]=1 [segment]=2 [progress]=2 [about]=2
                  [spelling]=3 [review]=3 [plugin]=4 [tools]=5 [bench]=6 [tests]=6)
top=6
main_file=plugin/KorvoQASpellerH_sl_SI.cpp
bad=0

# The binding kind of a path (win32, posix, terminal, headless) when its second folder is one,
# else nothing.
binding() {
  local rest=${1#*/}
  [[ $rest == */* ]] || return 0
  case ${rest%%/*} in win32 | posix | terminal | headless) echo "${rest%%/*}" ;; esac
}

sources() {
  find . \( -path ./build -o -path ./third_party -o -path './.*' \) -prune -o -type f \
       \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) \
       -print | sed 's|^\./||' | sort
}

# A header of the Windows API (each of them brings in <windows.h> or needs it), in any case.
windows_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(win[a-z0-9_]*|commctrl|commdlg|shellapi|shlobj|shlobj_core|shlwapi|shobjidl|objbase|ole2|oleauto|olectl|oaidl|ocidl|unknwn|uxtheme|dwmapi|richedit|mmsystem|psapi|tlhelp32|versionhelpers|dbghelp|imagehlp|lmcons|sddl|aclapi|ntstatus|[a-z]+api)\.h>'

while IFS= read -r file; do
  if [[ $file != */* ]]; then
    echo "$file: a source outside every folder"
    bad=1
    continue
  fi
  folder=${file%%/*}
  own=${layer[$folder]:-}
  if [ -z "$own" ]; then
    echo "$file: the folder $folder has no layer in tests/check-layers.sh"
    bad=1
    continue
  fi

  if [[ /$file != */win32/* ]] && grep -qiE "$windows_header" "$file"; then
    echo "$file includes $(grep -oiE "$windows_header" "$file" | head -1 | sed 's/.*include *//')" \
         "outside a win32/ folder"
    bad=1
  fi
  [ "$own" -eq "$top" ] && continue

  kind=$(binding "$file")
  while IFS= read -r target; do
    # A header without a folder is the file's own neighbour or one the build generates.
    [[ $target == */* ]] || continue
    dep=${target%%/*}
    dep_kind=$(binding "$target")
    dep_layer=${layer[$dep]:-}
    if [ -z "$dep_layer" ]; then
      echo "$file includes $target: $dep is not a folder of the tree"
      bad=1
    elif [ "$dep" = "$folder" ]; then
      if [ -n "$dep_kind" ] && [ "$dep_kind" != "$kind" ]; then
        echo "$file includes $target: ${kind:-the logic of $folder} does not see its $dep_kind binding"
        bad=1
      fi
    elif [ "$dep_layer" -ge "$own" ]; then
      echo "$file includes $target: $dep is not below $folder"
      bad=1
    elif [ -n "$dep_kind" ] && [ "$dep_kind" != "$kind" ] && [ "$file" != "$main_file" ]; then
      echo "$file includes the binding $target"
      bad=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(sources)

[ $bad -eq 0 ] && echo "layers: every include points down"
exit $bad
