#pragma once

// The findings of one job as the user asked for them: GNU-style text lines, the legacy
// tab-separated lines, JSON (docs/korvo-host-findings.schema.json), SARIF 2.1.0 or workflow
// annotations.

#include <string>
#include <vector>

#include "tools/host/Findings.h"
#include "tools/host/HostOptions.h"

namespace KorvoHost {

constexpr int JsonReportVersion = 1;

struct TReportInfo {
  std::string HostVersion;
  std::size_t Files = 0;
  std::size_t Segments = 0;
  bool Suggestions = false;
};

// The whole report as text. Findings are given in the order to print.
std::string FormatReport(TOutputFormat format, const std::vector<TFinding>& findings,
                         const std::vector<THostSegment>& segments, const TReportInfo& info);

// Control characters of a text field as escapes, so that one finding stays one line.
std::string EscapeField(const std::string& text);

// The SARIF rule of a finding: unknown-word, unknown-abbreviation or unknown-uppercase-word.
const char* RuleOf(const TFinding& finding);

}  // namespace KorvoHost
