#!/usr/bin/env python3
"""korvo-host --help, --version and the man page docs/korvo-host.1 agree: the same options, the
same exclusion names and placeholder kinds, the same version.

usage: man_page.py HOST MAN_PAGE
"""
import re
import subprocess
import sys

host, man_page = sys.argv[1:3]
help_text = subprocess.run([host, "--help"], capture_output=True, text=True, check=True).stdout
version = subprocess.run([host, "--version"], capture_output=True, text=True,
                         check=True).stdout.splitlines()[0]
with open(man_page, encoding="utf-8") as f:
    man = f.read()

failures = []
# Options: each option line of the help, each .TP entry of the man page.
help_options = set(re.findall(r"^  (?:-h, )?(--[a-z][a-z-]*)", help_text, re.M))
help_options |= {"-h"} if re.search(r"^  -h, --help", help_text, re.M) else set()
man_options = set()
lines = man.splitlines()
for i, line in enumerate(lines):
    if line == ".TP" and i + 1 < len(lines):
        entry = lines[i + 1].replace("\\-", "-")
        man_options |= set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*|-h)(?![\w-])", entry))
if help_options != man_options:
    failures.append(f"options only in --help: {sorted(help_options - man_options)}, "
                    f"only in the man page: {sorted(man_options - help_options)}")

# The names an option takes.
plain_man = man.replace("\\-", "-")
exclusions = re.findall(r"^ {4}([a-z-]+) {2,}", help_text, re.M)
if len(exclusions) != 6:
    failures.append(f"the help lists {len(exclusions)} exclusions, not 6")
for name in exclusions:
    if f"\\fB{name}\\fR" not in plain_man:
        failures.append(f"exclusion {name} is not in the man page")
for kind in ["printf", "python", "brace", "strftime", "all", "none"]:
    if kind not in help_text or f"\\fB{kind}\\fR" not in plain_man:
        failures.append(f"placeholder kind {kind} is not in both")
for fmt in ["text", "tsv", "json", "sarif", "github"]:
    if f"\\fB{fmt}\\fR" not in plain_man:
        failures.append(f"output format {fmt} is not in the man page")

th = re.search(r'^\.TH .*"(korvo-host [^"]+)"', man, re.M)
if not th or th.group(1) != version:
    failures.append(f"the man page says {th.group(1) if th else 'no version'}, --version {version}")

for f in failures:
    print("FAIL", f)
print(f"{len(help_options)} options compared")
print("ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
