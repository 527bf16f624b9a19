#!/usr/bin/env python3
"""korvo-host on the Slovenian catalogues of Debian's hello, sed, wget and filezilla, fetched at
test time: with accelerators and placeholders taken out, no finding is a placeholder, an
accelerator fragment or part of an address in angle brackets, and every finding's line and column
point at the word in the file.

usage: real_catalogues.py HOST SOURCE_DIR SCRATCH
"""
import json
import os
import re
import subprocess
import sys

host, source, scratch = map(os.path.abspath, sys.argv[1:4])
catalogues = os.path.join(scratch, "catalogues")
subprocess.run([os.path.join(source, "scripts", "fetch-po-samples"), catalogues], check=True)
env = dict(os.environ, TMPDIR=scratch)

# What comes before a word when the word is (the end of) a placeholder.
PLACEHOLDER_BEFORE = re.compile(
    r"(%[-+ #0']*(\d+\$)?\d*(\.\d*)?(hh|ll|[hlLqjzZtI])?$)|(%\([^)\s]*\)?$)|(\{[^{}\s]*$)|(%%$)")
ADDRESS = re.compile(r"<([^<>\s]*(@|://)[^<>\s]*)>")


def charset(raw):
    m = re.search(rb"charset=([A-Za-z0-9_.-]+)", raw)
    return m.group(1).decode() if m else "utf-8"


failures = 0
total = 0
for name in ["hello", "sed", "wget", "filezilla"]:
    path = os.path.join(catalogues, name + ".po")
    with open(path, "rb") as f:
        raw = f.read()
    lines = raw.decode(charset(raw)).split("\n")
    r = subprocess.run([host, "--no-config", "--accelerator=&", "--placeholders=all", "--output=json", path],
                       env=env, capture_output=True)
    if r.returncode not in (0, 1):
        print(f"FAIL {name}: exit {r.returncode}: {r.stderr.decode()}")
        failures += 1
        continue
    findings = json.loads(r.stdout)["findings"]
    total += len(findings)
    for f in findings:
        where = f"{name}.po:{f['line']}:{f['column']} {f['word']!r}"
        if f["line"] is None:
            print(f"FAIL {where}: no place")
            failures += 1
            continue
        text = lines[f["line"] - 1]
        at = f["column"] - 1
        if text[at:at + len(f["word"])] != f["word"]:
            print(f"FAIL {where}: the file has {text[at:at + len(f['word']) + 5]!r} there")
            failures += 1
            continue
        before, after = text[:at], text[at + len(f["word"]):]
        if PLACEHOLDER_BEFORE.search(before):
            print(f"FAIL {where}: a placeholder")
            failures += 1
        if (before.endswith("&") and len(before) > 1 and before[-2].isalpha()) or (
                after.startswith("&") and len(after) > 1 and after[1].isalpha()):
            print(f"FAIL {where}: an accelerator fragment")
            failures += 1
        for m in ADDRESS.finditer(text):
            if m.start(1) <= at < m.end(1):
                print(f"FAIL {where}: inside the address {m.group(0)}")
                failures += 1
    print(f"{name}: {len(findings)} findings")
print(f"{total} findings checked")
print("ok" if failures == 0 else f"{failures} failures")
sys.exit(1 if failures else 0)
