#!/usr/bin/env bash
# The layering of the sources: a folder includes only folders of lower layers (and itself), only
# win32/ folders see <windows.h>, and only the library's main file reaches into a binding
# (a win32/ or headless/ folder) from outside it. Prints every offending include.
# usage: tests/check-layers.sh SOURCE-DIR
set -uo pipefail
cd "$1" || exit 2

declare -A layer=([platform]=0 [model]=1 [hunspelldll]=1 [segment]=2 [progress]=2 [about]=2
                  [spelling]=3 [review]=3 [plugin]=4 [tools]=5)
main_file=plugin/KorvoQASpellerH_sl_SI.cpp
bad=0

while IFS= read -r file; do
  folder=${file%%/*}
  own=${layer[$folder]}
  while IFS= read -r target; do
    # A header without a folder is one the build generates (KorvoLanguage.h).
    [[ $target == */* ]] || continue
    dep=${target%%/*}
    [ "$dep" = "$folder" ] && continue
    dep_layer=${layer[$dep]:-}
    if [ -z "$dep_layer" ] || [ "$dep_layer" -ge "$own" ]; then
      echo "$file includes $target: $dep is not below $folder"
      bad=1
    fi
  done < <(grep -oE '^#include "[^"]+"' "$file" | sed 's/#include "//; s/"$//')
  case $file in
    */win32/*) ;;
    *)
      if grep -qE '^#include <windows\.h>' "$file"; then
        echo "$file includes <windows.h> outside a win32/ folder"
        bad=1
      fi
      if [ "$file" != "$main_file" ]; then
        while IFS= read -r target; do
          echo "$file includes the binding $target"
          bad=1
        done < <(grep -oE '^#include "[^"]*/(win32|headless)/[^"]+"' "$file" |
                 sed 's/#include "//; s/"$//' | grep -v "^${file%/*}/")
      fi
      ;;
  esac
done < <(find "${!layer[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

[ $bad -eq 0 ] && echo "layers: every include points down"
exit $bad
