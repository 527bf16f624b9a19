#pragma once

// What one run of korvo-host is asked to do: the command line and the project file, parsed into
// one set of values. The command line wins over the project file, the project file over the
// stored settings of the last review.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"

namespace KorvoHost {

// The six exclusion options by name, in bit order (bit i is the i-th name).
struct TExclusionName {
  const char* Name;
  std::uint8_t Bit;
  const char* Meaning;
};
extern const TExclusionName ExclusionNames[6];

// Placeholder kinds masked in target texts.
constexpr std::uint8_t phPrintf = 1;    // %s %1$s %lu %zu %%
constexpr std::uint8_t phPython = 2;    // %(name)s {name}
constexpr std::uint8_t phBrace = 4;     // ICU, Qt and .NET: {0} {0,number} %1
constexpr std::uint8_t phStrftime = 8;  // %Y %m %d: a percent sign and one letter
constexpr std::uint8_t phAll = phPrintf | phPython | phBrace | phStrftime;

enum class TOutputFormat { Text, Tsv, Json, Sarif, Github };
enum class TSortOrder { File, Word };

// The settings a project file may hold as well as the command line.
struct TCheckSettings {
  std::optional<std::uint8_t> Exclusions;    // none given: the stored (or default) set
  std::vector<std::string> WordFiles;        // paths as given (project file: against its folder)
  std::optional<bool> Fuzzy;                 // check fuzzy PO entries (default yes)
  std::optional<char16_t> Accelerator;       // the accelerator marker, if any
  std::optional<std::uint8_t> Placeholders;  // forced kinds; none given: the PO format flags
  std::optional<int> Suggestions;            // suggestions per word; none given: none
};

struct THostOptions {
  std::string Plugin;
  std::int32_t Function = 1;
  std::optional<TFormat> Format;
  TOutputFormat Output = TOutputFormat::Text;
  TSortOrder Sort = TSortOrder::File;
  bool Ansi = false;
  bool Info = false;
  bool Help = false;
  bool Version = false;
  bool Progress = true;
  std::optional<std::string> ProjectFile;  // --config FILE
  bool NoProjectFile = false;              // --no-config
  TCheckSettings Settings;
  std::vector<std::string> Files;  // "-" is standard input
};

// Parses the arguments after the program name. False with Error set on a usage error.
bool ParseCommandLine(const std::vector<std::string>& args, THostOptions& options,
                      std::string& error);

// "digits,untranslated" into bits; false with Error naming the unknown name.
bool ParseExclusionList(const std::string& list, std::uint8_t& bits, std::string& error);
// "printf,python" (or "all", "none") into kinds.
bool ParsePlaceholderList(const std::string& list, std::uint8_t& kinds, std::string& error);

// The help text, as --help prints it.
const std::string& HelpText();

// Later settings override earlier ones; word files add up.
void MergeSettings(TCheckSettings& into, const TCheckSettings& over);

}  // namespace KorvoHost
