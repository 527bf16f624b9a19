#!/usr/bin/env bash
# The DLL a host loads exports exactly the given names and imports no C++ runtime DLL.
# usage: check-exports.sh DLL NAME...
set -euo pipefail
dll=$1
shift
dump=$(i686-w64-mingw32-objdump -p "$dll")
actual=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: $dll exports differ"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
if printf '%s\n' "$imports" | grep -i -E 'libstdc\+\+|libgcc|libwinpthread'; then
  echo "FAIL: $dll imports a runtime DLL"
  exit 1
fi
echo "ok: $dll exports $(printf '%s\n' "$actual" | wc -l) names; imports: $(echo $imports)"
