/*
 * Turns the command line into a THostOptions and builds the help text. ParseCommandLine walks the
 * arguments once, separates files from options, pairs each option with its value and hands lists
 * and numbers to small parsers that check them. Those parsers return false on bad input, and the
 * list parsers also word the error, to which the command line adds the option's name. The table of
 * exclusion names serves both the parser and the help, so the two agree on names and order.
 * MergeSettings lays one set of check settings over another.
 */
#include "tools/host/HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "model/USettings.h"

namespace KorvoHost {

// The order matters beyond the listing: the help prints these rows as they stand and then calls
// "the first three" the default. A new row also needs its name in the error text of
// ParseExclusionList, which spells the names out, and a new array size here and wherever the array
// is declared.
const TExclusionName ExclusionNames[6] = {
    {"digits", ExclusionOption::WordsWithNumbers, "words with digits"},
    {"mixed-case-in-source", ExclusionOption::MixedCaseInSource,
     "MixedCase words also in the source"},
    {"untranslated", ExclusionOption::SourceEqualsTarget, "targets that match their source"},
    {"uppercase", ExclusionOption::Uppercase, "words in UPPERCASE"},
    {"uppercase-in-source", ExclusionOption::UppercaseInSource,
     "UPPERCASE words also in the source"},
    {"abbreviations", ExclusionOption::Abbreviations, "abbreviations"},
};

namespace {

// Splits at commas, trims spaces (not tabs) and drops empty parts: "digits, uppercase,," gives
// "digits" and "uppercase". An empty list gives no parts, which its callers accept as a valid
// choice of nothing.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last part ends at list.size(), which sets start to one past that and so ends the loop.
  // With a start equal to the size, after a trailing comma, one more round sees an empty part.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string part = list.substr(start, comma - start);
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (!part.empty()) parts.push_back(part);
    start = comma + 1;
  }
  return parts;
}

// Accepts a decimal number within min and max, both included, and writes value only on success, so
// a caller's default survives a failure.
bool ParseWhole(const std::string& text, long min, long max, long& value) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise look like a new one. The check matters because an overflowing number comes back as
  // the largest or smallest long, which may lie within the range where long has 32 bits.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Anything left after the digits fails the whole text: "5x" stops at 'x' and is refused, not
  // read as 5.
  if (errno != 0 || end == text.c_str() || *end != 0 || v < min || v > max) return false;
  value = v;
  return true;
}

// One UTF-8 character, not a letter or digit, as the accelerator marker.
bool ParseAccelerator(const std::string& text, char16_t& marker) {
  // The size counts bytes, so a character outside ASCII, which takes two or more in UTF-8, is
  // refused here. What passes is a visible ASCII sign that fits one char16_t.
  if (text.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (c <= ' ' || c >= 0x7F || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
      (c >= 'a' && c <= 'z')) {
    return false;
  }
  marker = static_cast<char16_t>(c);
  return true;
}

// The macros that choose which formats to describe are the ones that decide which readers are
// compiled in, so a build does not offer a format it cannot read.
std::string BuildHelp() {
  std::string h =
      "usage: korvo-host [options] FILE...\n"
      "       korvo-host --info [--plugin=PATH]\n"
      "\n"
      "Checks the target texts of bilingual files with the spelling plug-in and\n"
      "prints each unknown word where it stands: FILE:LINE:COLUMN: WORD, columns\n"
      "counting characters from 1. A FILE of - is standard input (give --format).\n"
#if defined(KORVO_HOST_PO) && defined(KORVO_HOST_XLIFF)
      "Formats: TSV (id<TAB>source<TAB>target, escapes \\n \\r \\t \\\\), gettext PO,\n"
      "XLIFF 1.2 and 2.0.\n"
#elif defined(KORVO_HOST_XLIFF)
      "Formats: TSV (id<TAB>source<TAB>target, escapes \\n \\r \\t \\\\), XLIFF 1.2\n"
      "and 2.0; this build reads no PO files.\n"
#else
      "Formats: TSV (id<TAB>source<TAB>target, escapes \\n \\r \\t \\\\); this build\n"
      "reads no other format.\n"
#endif
      "\n"
      "Files:\n"
#if defined(KORVO_HOST_PO) && defined(KORVO_HOST_XLIFF)
      "  --format=FORMAT       tsv, po or xliff (default: from the extension)\n"
#elif defined(KORVO_HOST_XLIFF)
      "  --format=FORMAT       tsv or xliff (default: from the extension)\n"
#else
      "  --format=FORMAT       tsv (default: from the extension)\n"
#endif
      "  --no-fuzzy            skip fuzzy PO entries (obsolete ones always are)\n"
      "  --accelerator=CHAR    remove the accelerator marker CHAR (_ or &) before a\n"
      "                        letter: _Odpri and Datote&ka are checked whole\n"
      "  --placeholders=KINDS  mask these kinds of placeholders in every text:\n"
      "                        printf (%s %1$s %lu), python (%(name)s {name}),\n"
      "                        brace ({0} {0,number} %1), strftime (%Y %m %d),\n"
      "                        all or none (default: as the PO format flags say)\n"
      "\n"
      "Checking:\n"
      "  --exclude=LIST        leave out what the comma-separated LIST names:\n";
  for (const TExclusionName& e : ExclusionNames) {
    std::string name = "    ";
    name += e.Name;
    while (name.size() < 26) name += ' ';
    h += name + e.Meaning + "\n";
  }
  h += "                        (default: the stored settings, else the first three)\n"
       "  --no-exclude          leave nothing out\n"
       "  --words=FILE          a project word list: UTF-8, one word a line, # starts\n"
       "                        a comment; its words are never reported (repeatable)\n"
       "  --suggest[=N]         list up to N suggestions for each word (default 5)\n"
       "  --config=FILE         read this project file instead of the .korvo.toml\n"
       "                        in the current folder or the nearest one above it\n"
       "  --no-config           read no project file\n"
       "\n"
       "Working mode: a run with settings of its own (--exclude, --no-exclude,\n"
       "--words, or a project file that sets them) gives the plug-in a private\n"
       "settings folder in false-alarm mode: every unknown word is reported except\n"
       "the remembered false alarms, that is the words of the project word lists\n"
       "and those of your stored reviews. Your stored settings and words are never\n"
       "changed. A run without settings of its own takes the stored settings of\n"
       "your last review as they are.\n"
       "\n"
       "Output:\n"
       "  --output=FORMAT       text (default), tsv (word, segment id, origin), json,\n"
       "                        sarif or github (workflow annotations)\n"
       "  --json                the same as --output=json\n"
       "  --sort=ORDER          file (default: in file order) or word (by word, as\n"
       "                        the plug-in reports them)\n"
       "  --no-progress         never show the progress line on a terminal\n"
       "\n"
       "Plug-in:\n"
       "  --plugin=PATH         plug-in library (default: the one beside korvo-host)\n"
       "  --function=N          function to run (default 1)\n"
       "  --ansi                hand the texts over as 8-bit text (system code page)\n"
       "  --info                print the plug-in's declaration and exit\n"
       "  --version             print the versions of korvo-host and the plug-in\n"
       "  -h, --help            show this help\n"
       "\n"
       "An option's value may follow as --option=VALUE or as --option VALUE.\n"
       "Exit status: 0 nothing reported, 1 words reported, 2 usage or input error.\n";
  return h;
}

}  // namespace

const std::string& HelpText() {
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid.
  static const std::string help = BuildHelp();
  return help;
}

// Names must match exactly, including case. Each one adds its bit, so order and repeats make no
// difference. On failure bits may hold part of the list, and the caller should drop it.
bool ParseExclusionList(const std::string& list, std::uint8_t& bits, std::string& error) {
  bits = 0;
  for (const std::string& part : SplitList(list)) {
    bool found = false;
    for (const TExclusionName& e : ExclusionNames) {
      if (part == e.Name) {
        bits = static_cast<std::uint8_t>(bits | e.Bit);
        found = true;
      }
    }
    if (!found) {
      // The option's name is left out of the message; ParseCommandLine puts "--exclude: " in
      // front.
      error = "unknown exclusion '" + part + "' (known: digits, mixed-case-in-source, " +
              "untranslated, uppercase, uppercase-in-source, abbreviations)";
      return false;
    }
  }
  return true;
}

// Gathers the kinds in one mask, starting from zero. The word "none" is accepted but adds no bit,
// so alone it yields 0, an explicit choice to mask nothing rather than a setting left open.
bool ParsePlaceholderList(const std::string& list, std::uint8_t& kinds, std::string& error) {
  kinds = 0;
  for (const std::string& part : SplitList(list)) {
    if (part == "printf") {
      kinds |= phPrintf;
    } else if (part == "python") {
      kinds |= phPython;
    } else if (part == "brace") {
      kinds |= phBrace;
    } else if (part == "strftime") {
      kinds |= phStrftime;
    } else if (part == "all") {
      kinds |= phAll;
    } else if (part == "none") {
    } else {
      error = "unknown placeholder kind '" + part +
              "' (known: printf, python, brace, strftime, all, none)";
      return false;
    }
  }
  return true;
}

// Settings from over win field by field, and those it leaves unset keep the value in into. Word
// files are the exception: they add up, with those of into first, so a list from either side still
// counts.
void MergeSettings(TCheckSettings& into, const TCheckSettings& over) {
  if (over.Exclusions) into.Exclusions = over.Exclusions;
  into.WordFiles.insert(into.WordFiles.end(), over.WordFiles.begin(), over.WordFiles.end());
  if (over.Fuzzy) into.Fuzzy = over.Fuzzy;
  if (over.Accelerator) into.Accelerator = over.Accelerator;
  if (over.Placeholders) into.Placeholders = over.Placeholders;
  if (over.Suggestions) into.Suggestions = over.Suggestions;
}

// Only reads the arguments; no file is opened here. The first mistake ends the walk with a message
// in error, and by then o already holds the options before it, so it should not be used after a
// false result. Asking for help does not stop the walk either: a bad option after --help still
// fails. For options that set a single value, the last one given wins.
bool ParseCommandLine(const std::vector<std::string>& args, THostOptions& o, std::string& error) {
  // Options with a value; the value may follow as the next argument.
  static const char* const WithValue[] = {
      "--plugin",  "--function", "--format",      "--output",       "--sort",
      "--exclude", "--words",    "--accelerator", "--placeholders", "--config"};
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is a file, standard input, and so is whatever follows "--", which lets a file
    // name start with a dash. An empty argument also counts as a file name.
    if (optionsEnd || a == "-" || a.empty() || a[0] != '-') {
      o.Files.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    std::string name = a;
    std::optional<std::string> value;
    // Only long options are split, and at the first '=', so a value may contain more of them:
    // "--words=a=b.txt" names the file "a=b.txt".
    if (std::size_t eq = a.find('='); eq != std::string::npos && a.compare(0, 2, "--") == 0) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    bool takesValue = false;
    for (const char* w : WithValue) takesValue = takesValue || name == w;
    // The next argument is taken whatever it looks like, so "--function -1" reads -1 instead of
    // stopping at the dash. From here on each option in WithValue has a value, which is why the
    // branches below use *value unchecked. A new option that does the same must be added to that
    // list.
    if (takesValue && !value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
    } else if (!takesValue && value && name != "--suggest") {
      // The number of --suggest is optional and counts only after '='. In "--suggest 3" the 3
      // becomes a file name, because taking the next argument would swallow the first file in
      // "--suggest job.tsv".
      error = name + " takes no value";
      return false;
    }

    if (name == "-h" || name == "--help") {
      o.Help = true;
    } else if (name == "--version") {
      o.Version = true;
    } else if (name == "--plugin") {
      // "--plugin=" arrives as a value that is present but empty, so having a value is not enough.
      if (value->empty()) {
        error = "--plugin needs a path";
        return false;
      }
      o.Plugin = *value;
    } else if (name == "--function") {
      long v = 0;
      // The limits make the narrowing to 32 bits below lossless, also where long has 64.
      if (!ParseWhole(*value, INT32_MIN, INT32_MAX, v)) {
        error = "--function needs a whole number";
        return false;
      }
      o.Function = static_cast<std::int32_t>(v);
    } else if (name == "--format") {
      // A known format passes even if this build cannot read it; ReadBilingualFile refuses it
      // later with its own message.
      if (!(o.Format = FormatFromName(*value))) {
        error = "--format takes tsv, po or xliff";
        return false;
      }
    } else if (name == "--output") {
      const std::string& v = *value;
      if (v == "text") {
        o.Output = TOutputFormat::Text;
      } else if (v == "tsv") {
        o.Output = TOutputFormat::Tsv;
      } else if (v == "json") {
        o.Output = TOutputFormat::Json;
      } else if (v == "sarif") {
        o.Output = TOutputFormat::Sarif;
      } else if (v == "github") {
        o.Output = TOutputFormat::Github;
      } else {
        error = "--output takes text, tsv, json, sarif or github";
        return false;
      }
    } else if (name == "--json") {
      o.Output = TOutputFormat::Json;
    } else if (name == "--sort") {
      if (*value == "file") {
        o.Sort = TSortOrder::File;
      } else if (*value == "word") {
        o.Sort = TSortOrder::Word;
      } else {
        error = "--sort takes file or word";
        return false;
      }
    } else if (name == "--exclude") {
      std::uint8_t bits = 0;
      if (!ParseExclusionList(*value, bits, error)) {
        error = "--exclude: " + error;
        return false;
      }
      // A repeated --exclude replaces the earlier list instead of adding to it.
      o.Settings.Exclusions = bits;
    } else if (name == "--no-exclude") {
      // Zero is a setting of its own, leaving nothing out, and differs from not giving the option,
      // where the defaults apply.
      o.Settings.Exclusions = 0;
    } else if (name == "--words") {
      if (value->empty()) {
        error = "--words needs a file";
        return false;
      }
      // Unlike most settings this one collects, so each --words adds a file.
      o.Settings.WordFiles.push_back(*value);
    } else if (name == "--no-fuzzy") {
      o.Settings.Fuzzy = false;
    } else if (name == "--accelerator") {
      char16_t marker = 0;
      if (!ParseAccelerator(*value, marker)) {
        error = "--accelerator takes one punctuation character, such as _ or &";
        return false;
      }
      o.Settings.Accelerator = marker;
    } else if (name == "--placeholders") {
      std::uint8_t kinds = 0;
      if (!ParsePlaceholderList(*value, kinds, error)) {
        error = "--placeholders: " + error;
        return false;
      }
      o.Settings.Placeholders = kinds;
    } else if (name == "--suggest") {
      // Stands when --suggest comes without a number; the help names the same default of 5, so
      // change both together.
      long n = 5;
      if (value && !ParseWhole(*value, 1, 100, n)) {
        error = "--suggest takes a number from 1 to 100";
        return false;
      }
      o.Settings.Suggestions = static_cast<int>(n);
    } else if (name == "--config") {
      if (value->empty()) {
        error = "--config needs a file";
        return false;
      }
      o.ProjectFile = *value;
    } else if (name == "--no-config") {
      o.NoProjectFile = true;
    } else if (name == "--ansi") {
      o.Ansi = true;
    } else if (name == "--info") {
      o.Info = true;
    } else if (name == "--no-progress") {
      o.Progress = false;
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  return true;
}

}  // namespace KorvoHost
