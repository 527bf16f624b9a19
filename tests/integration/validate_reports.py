#!/usr/bin/env python3
"""korvo-host's JSON output against its schema in docs/, its SARIF output against the published
SARIF 2.1.0 schema, and the two agreeing on every finding's place.

usage: validate_reports.py HOST FIXTURES SOURCE_DIR SCRATCH
"""
import json
import os
import subprocess
import sys

import jsonschema

host, fixtures, source, scratch = map(os.path.abspath, sys.argv[1:5])
os.makedirs(scratch, exist_ok=True)
schema_dir = os.path.join(source, "docs")
sarif_schema = os.path.join(scratch, "sarif-2.1.0.json")
subprocess.run([os.path.join(source, "scripts", "fetch-sarif-schema"), sarif_schema], check=True)
env = dict(os.environ, TMPDIR=scratch)

with open(os.path.join(schema_dir, "korvo-host-findings.schema.json"), encoding="utf-8") as f:
    findings_schema = json.load(f)
with open(sarif_schema, encoding="utf-8") as f:
    sarif = json.load(f)
findings_validator = jsonschema.Draft7Validator(findings_schema)
jsonschema.Draft7Validator.check_schema(findings_schema)
sarif_validator = jsonschema.validators.validator_for(sarif)(sarif)

# Runs that between them give every optional field and an empty result.
runs = [
    ["empty.tsv"],
    ["job.tsv", "job.po", "job.xlf"],
    ["--accelerator=&", "--suggest=3", "markup.po"],
    ["--sort=word", "caps.tsv", "markup.po", "markup.xlf"],
]
failures = 0
checked = 0


def run(args, output):
    r = subprocess.run([host, "--no-config", "--output=" + output] + args, cwd=fixtures, env=env,
                       capture_output=True)
    if r.returncode not in (0, 1):
        raise SystemExit(f"korvo-host {args} exited {r.returncode}: {r.stderr.decode()}")
    return json.loads(r.stdout.decode("utf-8"))


for args in runs:
    report = run(args, "json")
    log = run(args, "sarif")
    for e in findings_validator.iter_errors(report):
        failures += 1
        print(f"FAIL json {args}: {e.message} at {list(e.path)}")
    for e in sarif_validator.iter_errors(log):
        failures += 1
        print(f"FAIL sarif {args}: {e.message} at {list(e.path)}")
    results = log["runs"][0]["results"]
    if len(results) != len(report["findings"]) or report["summary"]["findings"] != len(results):
        failures += 1
        print(f"FAIL {args}: {len(results)} SARIF results for {len(report['findings'])} findings")
    for finding, result in zip(report["findings"], results):
        location = result["locations"][0]["physicalLocation"]
        region = location.get("region", {})
        if finding["line"] is not None and (region.get("startLine"), region.get("startColumn")) != (
                finding["line"], finding["column"]):
            failures += 1
            print(f"FAIL {args}: {finding} placed differently in SARIF: {region}")
        if result["ruleId"] != finding["kind"]:
            failures += 1
            print(f"FAIL {args}: rule {result['ruleId']} for kind {finding['kind']}")
        checked += 1
    if "--suggest=3" in args and not all("suggestions" in f for f in report["findings"]):
        failures += 1
        print(f"FAIL {args}: suggestions missing")

print(f"{checked} findings checked in {len(runs)} runs")
print("ok" if failures == 0 else f"{failures} failures")
sys.exit(1 if failures else 0)
