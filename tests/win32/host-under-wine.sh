#!/usr/bin/env bash
# korvo-host.exe under Wine: the declaration, then jobs on TSV and XLIFF fixtures, a file name
# beyond the console's code page, and what the help says this build reads.
# usage: host-under-wine.sh HOST_EXE FIXTURES_DIR CONFIRM_EXE
# Each job shows the review dialog; CONFIRM_EXE closes it with OK from a second process.
set -euo pipefail
host=$1
fixtures=$2
confirm=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Through a file, not a pipe: a wineserver started by the call would hold a pipe open.
wine "$host" --info >"$scratch/info.txt"
info=$(tr -d '\r' <"$scratch/info.txt")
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
TMP=$(winepath -w "$scratch") wine "$host" --output=tsv job.tsv >"$scratch/out.txt" || status=$?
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

# A reviewer who judges: blorfik is a false alarm, qwerzx a real misspelling. OK reports exactly
# the confirmed word and stores the decision; the next job opens with it confirmed already, and
# OK on the dialog as it opened reports it again. Wine gives a process started from outside the
# prefix's temporary folder whatever TMP says, so the jobs run from a batch file that points
# TMP and TEMP at a folder of their own, and other tests' stored files stay out of it.
judged=$(mktemp -d -p "$scratch")
cat >"$scratch/judged.bat" <<EOF2
@echo off
set TMP=$(winepath -w "$judged")
set TEMP=$(winepath -w "$judged")
"$(winepath -w "$host")" --output=tsv job.tsv
exit /b %ERRORLEVEL%
EOF2
judged_expected=$'qwerzx\t1\tjob.tsv:1\nqwerzx\t2\tjob.tsv:2'
for round in judged remembered; do
  if [ "$round" = judged ]; then judge=blorfik; else judge=--untouched; fi
  status=0
  wine "$confirm" 1 120 korvo-host.exe "$judge" &
  confirmer=$!
  wine cmd /c "$(winepath -w "$scratch/judged.bat")" >"$scratch/$round.txt" || status=$?
  wait "$confirmer" || { echo "FAIL: the $round job showed no review dialog"; exit 1; }
  if [ "$status" -ne 1 ] || [ "$(tr -d '\r' <"$scratch/$round.txt" | sort)" != "$judged_expected" ]; then
    echo "FAIL: the $round job gave exit $status and:"
    cat "$scratch/$round.txt"
    exit 1
  fi
  if [ ! -s "$judged/Korvo/KorvoQASpellerF1.cfg" ] || [ ! -s "$judged/Korvo/KorvoQASpellerF1.cfg.items" ]; then
    echo "FAIL: the $round job stored no decisions in $judged/Korvo"
    ls -laR "$judged" 2>&1
    exit 1
  fi
done
# The word file is UTF-16, a word a line.
stored=$(iconv -f UTF-16LE -t UTF-8 "$judged/Korvo/KorvoQASpellerF1.cfg.items" | tr -d '\r' |
         sed '1s/^\xEF\xBB\xBF//')
if [ "$stored" != qwerzx ]; then
  echo "FAIL: the stored words are not the confirmed one: $stored"
  exit 1
fi

# Where each word stands, and a file name with letters of no single-byte code page together.
cp job.tsv "$scratch/prevod_čšž.tsv"
status=0
wine "$confirm" 1 120 korvo-host.exe &
confirmer=$!
(cd "$scratch" && TMP=$(winepath -w "$scratch") wine "$host" --exclude=uppercase prevod_čšž.tsv) \
  >"$scratch/gnu.txt" || status=$?
wait "$confirmer" || { echo "FAIL: the job on prevod_čšž.tsv showed no review dialog"; exit 1; }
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
wine "$confirm" 1 120 korvo-host.exe &
confirmer=$!
TMP=$(winepath -w "$scratch") wine "$host" job.xlf >"$scratch/xlf.txt" || status=$?
wait "$confirmer" || { echo "FAIL: the job on job.xlf showed no review dialog"; exit 1; }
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
wine "$host" --help >"$scratch/help.txt"
help=$(tr -d '\r' <"$scratch/help.txt")
if ! grep -q 'XLIFF 1.2' <<<"$help" || ! grep -q 'this build reads no PO files' <<<"$help"; then
  echo "FAIL: the help does not say what this build reads"
  exit 1
fi
echo "ok: korvo-host.exe under Wine"
