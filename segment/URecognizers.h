#pragma once

// Recognizers of the tokens that must not fall apart into words: numbers, IPv4 addresses, version
// numbers, URLs, e-mail addresses, host names, file patterns, character references and operators.
// Each looks at [First, Last) only and returns the position after its token, or First when it
// finds none. They report their kind and code through working values shared with the dispatcher
// (RecognizeSpecial); a recognizer writes them as soon as it has found its token, before the
// dispatcher decides whether to accept it, so a rejected candidate leaves them changed.

#include <cstdint>

#include "segment/USegment.h"

namespace Norvik::Lang {

struct TNvLRunCache;

struct TNvLScanValues {
  TNvLWordKind WKind = wkWord;
  std::uint16_t WFlags = 0;
  const TNvLRunCache* Run = nullptr;  // summaries of the run being refined, when there are any
};

// The first row of OperatorMappings whose text begins with U, or -1.
int FirstOperatorRow(char16_t U) noexcept;

const char16_t* ScanIPAddress(const char16_t* First, const char16_t* Last,
                              TNvLScanValues& W) noexcept;
const char16_t* ScanGroupedNumber(const char16_t* First, const char16_t* Last,
                                  char16_t DecimalSeparator, char16_t GroupSeparator,
                                  TNvLScanValues& W) noexcept;
const char16_t* ScanNumber(const char16_t* First, const char16_t* Last, char16_t DecimalSeparator,
                           TNvLScanValues& W) noexcept;
const char16_t* ScanVersion(const char16_t* First, const char16_t* Last,
                            TNvLScanValues& W) noexcept;
const char16_t* ScanURL(const char16_t* First, const char16_t* Last, bool WithScheme,
                        TNvLScanValues& W) noexcept;
const char16_t* ScanEmail(const char16_t* First, const char16_t* Last, TNvLScanValues& W) noexcept;
const char16_t* ScanHostName(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept;
const char16_t* ScanWildcard(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept;
const char16_t* ScanExtension(const char16_t* First, const char16_t* Last,
                              TNvLScanValues& W) noexcept;
const char16_t* ScanEntity(const char16_t* First, const char16_t* Last, TNvLScanValues& W) noexcept;
const char16_t* ScanOperator(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept;

}  // namespace Norvik::Lang
