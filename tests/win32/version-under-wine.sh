#!/usr/bin/env bash
# korvo-host.exe --version under Wine: the host's version and the plug-in's, from its resource.
# usage: version-under-wine.sh HOST_EXE VERSION
set -euo pipefail
# Through a file, not a pipe: a wineserver started by this call inherits the output and would
# hold a pipe open for as long as other suites keep it running.
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
wine "$1" --version >"$scratch"
out=$(tr -d '\r' <"$scratch")
host_line=$(sed -n 1p <<<"$out")
plugin_line=$(sed -n 2p <<<"$out")
if [ "$host_line" != "korvo-host $2" ]; then
  echo "FAIL: first line: $host_line"
  exit 1
fi
case "$plugin_line" in
  "plug-in "*"KorvoQASpellerH_sl_SI.dll: "*" $2") ;;
  *)
    echo "FAIL: second line: $plugin_line"
    exit 1
    ;;
esac
echo "$out"
