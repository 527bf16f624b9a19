#!/usr/bin/env bash
# korvo-host.exe under Wine: the declaration, then jobs on TSV and XLIFF fixtures, a file name
# beyond the console's code page, and what the help says this build reads.
# usage: host-under-wine.sh HOST_EXE FIXTURES_DIR
set -euo pipefail
host=$1
fixtures=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

info=$(wine "$host" --info | tr -d '\r')
expected='Declaration: Spellcheck
Title: Spell checker
Description: Spelling, spell check
Value at 0x408: 0
Value at 0x40C: -1
Function 1: Slovenian
Language: sl_SI'
if [ "$(head -n 7 <<<"$info")" != "$expected" ]; then
  echo "FAIL: --info printed:"
  echo "$info"
  exit 1
fi
# Then the companion files the plug-in loads, all found beside it.
for line in 'Spelling library: .*\\hunspelldll\.dll' 'Dictionary: .*\\sl_SI\.dic' \
            'Affix file: .*\\sl_SI\.aff'; do
  if ! grep -qx "$line" <<<"$info" || grep -q '(missing)' <<<"$info"; then
    echo "FAIL: --info does not show $line found:"
    echo "$info"
    exit 1
  fi
done

cd "$fixtures"
status=0
TMP=$(winepath -w "$scratch") wine "$host" --output=tsv job.tsv >"$scratch/out.txt" || status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: the job exited with $status, expected 1 (words reported)"
  exit 1
fi
for line in $'blorfik\t1\tjob.tsv:1' $'qwerzx\t1\tjob.tsv:1' $'qwerzx\t2\tjob.tsv:2'; do
  if ! grep -qxF "$line" "$scratch/out.txt"; then
    echo "FAIL: missing result line: $line"
    cat "$scratch/out.txt"
    exit 1
  fi
done

# Where each word stands, and a file name with letters of no single-byte code page together.
cp job.tsv "$scratch/prevod_čšž.tsv"
status=0
(cd "$scratch" && TMP=$(winepath -w "$scratch") wine "$host" --exclude=uppercase prevod_čšž.tsv) \
  >"$scratch/gnu.txt" || status=$?
expected='prevod_čšž.tsv:1:9: qwerzx
prevod_čšž.tsv:1:19: blorfik
prevod_čšž.tsv:2:7: qwerzx'
if [ "$status" -ne 1 ] || [ "$(tr -d '\r' <"$scratch/gnu.txt")" != "$expected" ]; then
  echo "FAIL: prevod_čšž.tsv gave exit $status and:"
  cat "$scratch/gnu.txt"
  exit 1
fi

status=0
wine "$host" malformed.tsv >/dev/null 2>"$scratch/err.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -q 'malformed.tsv:1: expected three tab-separated fields' "$scratch/err.txt"; then
  echo "FAIL: a malformed file did not give exit 2 and a message"
  exit 1
fi

# XLIFF through pugixml built from Debian's source; PO is refused with a message.
status=0
TMP=$(winepath -w "$scratch") wine "$host" job.xlf >"$scratch/xlf.txt" || status=$?
if [ "$status" -ne 1 ] || ! grep -q 'blorfik' "$scratch/xlf.txt"; then
  echo "FAIL: job.xlf gave exit $status and:"
  cat "$scratch/xlf.txt"
  exit 1
fi
status=0
wine "$host" job.po >/dev/null 2>"$scratch/err.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -q 'job.po: this build of the host reads TSV and XLIFF files only' "$scratch/err.txt"; then
  echo "FAIL: a PO file was not refused with exit 2 and a message"
  exit 1
fi
help=$(wine "$host" --help | tr -d '\r')
if ! grep -q 'XLIFF 1.2' <<<"$help" || ! grep -q 'this build reads no PO files' <<<"$help"; then
  echo "FAIL: the help does not say what this build reads"
  exit 1
fi
echo "ok: korvo-host.exe under Wine"
