#!/usr/bin/env bash
# korvo-host.exe under Wine: the declaration, then a job on a TSV fixture.
# usage: host-under-wine.sh HOST_EXE FIXTURES_DIR CONFIRM_EXE
# The job shows the review dialog; CONFIRM_EXE closes it with OK from a second process.
set -euo pipefail
host=$1
fixtures=$2
confirm=$3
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
wine "$confirm" 1 120 korvo-host.exe &
confirmer=$!
TMP=$(winepath -w "$scratch") wine "$host" job.tsv >"$scratch/out.txt" || status=$?
if ! wait "$confirmer"; then
  echo "FAIL: the job showed no review dialog"
  exit 1
fi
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

status=0
wine "$host" malformed.tsv >/dev/null 2>"$scratch/err.txt" || status=$?
if [ "$status" -ne 2 ] || ! grep -q 'malformed.tsv:1: expected three tab-separated fields' "$scratch/err.txt"; then
  echo "FAIL: a malformed file did not give exit 2 and a message"
  exit 1
fi
echo "ok: korvo-host.exe under Wine"
