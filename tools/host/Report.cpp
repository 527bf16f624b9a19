/*
 * Turns the findings of a job into one string in the chosen output format. FormatReport picks the
 * builder; each builder walks the findings in the order given and looks up the segment through
 * f.Segment, which must therefore be a valid index into the segments passed beside them. The
 * builders share small helpers for the file name, the written form, the suggestions and the
 * message, so that a finding reads alike across formats, while each format escapes text by its own
 * rules. Words and texts come in as UTF-16 and leave as UTF-8.
 */
#include "tools/host/Report.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/Text.h"
#include "tools/host/TextEncoding.h"

namespace KorvoHost {
namespace {

using json = nlohmann::ordered_json;
using Norvik::Platform::Utf16ToUtf8;

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass for a
// control character and index Hex below zero. Bytes from 0x80 up go through unchanged, so UTF-8
// stays readable, while 0x1B becomes \x1b.
void AppendEscapedByte(char ch, std::string& out) {
  const auto c = static_cast<unsigned char>(ch);
  if (c == '\t') {
    out += "\\t";
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c < 0x20 || c == 0x7F) {
    static const char Hex[] = "0123456789abcdef";
    out += "\\x";
    out += Hex[c >> 4];
    out += Hex[c & 15];
  } else {
    out += ch;
  }
}

void AppendEscapedBytes(std::string_view text, std::string& out) {
  for (char c : text) AppendEscapedByte(c, out);
}

// Falls back on the origin for a segment that carries no file name. TextReport makes the same
// choice inline, so the two must change together.
std::string FileOf(const TFinding& f, const std::vector<THostSegment>& segments) {
  const THostSegment& s = segments[f.Segment];
  return s.File.empty() ? OriginFile(s.Origin) : s.File;
}

// The word as WrittenForm gives it, not f.Word, which the JSON report lists apart as the key.
std::string Shown(const TFinding& f, const std::vector<THostSegment>& segments) {
  return Utf16ToUtf8(WrittenForm(f, segments[f.Segment]));
}

// A null list and an empty one count the same, so the text forms print no empty bracket or arrow.
bool HasSuggestions(const TFinding& f) {
  return f.Suggestions != nullptr && !f.Suggestions->empty();
}

std::string SuggestionText(const TFinding& f) {
  std::string s;
  if (f.Suggestions == nullptr) return s;
  for (const std::u16string& w : *f.Suggestions) s += (s.empty() ? "" : ", ") + Utf16ToUtf8(w);
  return s;
}

std::string Dump(const json& j) {
  // Bytes that are not UTF-8 (in a file name, say) become U+FFFD: the output stays valid JSON.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// A relative reference as SARIF wants it: forward slashes, everything else percent-encoded.
std::string UriOf(const std::string& path) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a UTF-8 letter gives one escape for each of its bytes: é becomes
  // %C3%A9. The path a b\c.po becomes a%20b/c.po, and a colon becomes %3A.
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (c == '\\') {
      out += '/';
    } else if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  return out;
}

// Workflow command escapes: data loses only %, CR and LF; properties also : and ,.
std::string AnnotationEscape(const std::string& s, bool property) {
  std::string out;
  for (char c : s) {
    // The percent sign has to be escaped as well, or a literal %0A in a name would be read back as
    // a line break. The input is passed over once, so the signs written here are not escaped
    // again.
    if (c == '%') {
      out += "%25";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else if (property && c == ':') {
      out += "%3A";
    } else if (property && c == ',') {
      out += "%2C";
    } else {
      out += c;
    }
  }
  return out;
}

// The sentence shown by both the SARIF and the annotation formats; each of them escapes it
// afterwards.
std::string Message(const TFinding& f, const std::vector<THostSegment>& segments) {
  std::string m = "Unknown word: " + Shown(f, segments);
  if (HasSuggestions(f)) m += " (suggestions: " + SuggestionText(f) + ")";
  return m;
}

// Appends Text as UTF-8 with its control characters escaped.
void AppendEscaped(std::u16string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // as the conversion writes a lone surrogate
    }
    if (cp < 0x80) {
      const char c = static_cast<char>(cp);
      AppendEscapedByte(c, out);
    } else {
      AppendUtf8(cp, out);
    }
  }
}

void AppendNumber(std::uint32_t value, std::string& out) {
  // A 32-bit value has at most ten digits, so twelve places are enough. The digits are found
  // lowest first and written back from the end: 407 is held as 7, 0, 4. The do loop makes 0 print
  // one digit.
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out += digits[--n];
}

std::string TextReport(const std::vector<TFinding>& findings,
                       const std::vector<THostSegment>& segments, bool tsv) {
  std::string out;
  for (const TFinding& f : findings) {
    const THostSegment& s = segments[f.Segment];
    // The tab-separated line holds the key, the segment id and the origin. Tabs and line breaks
    // inside them are escaped, so a line keeps its three columns.
    if (tsv) {
      AppendEscaped(f.Word, out);
      out += '\t';
      AppendEscapedBytes(s.Id, out);
      out += '\t';
      AppendEscapedBytes(s.Origin, out);
      out += '\n';
      continue;
    }
    AppendEscapedBytes(s.File.empty() ? OriginFile(s.Origin) : s.File, out);
    if (f.Line > 0) {
      out += ':';
      AppendNumber(f.Line, out);
    }
    if (f.Line > 0 && f.Column > 0) {
      out += ':';
      AppendNumber(f.Column, out);
    }
    out += ": ";
    AppendEscaped(WrittenForm(f, s), out);
    if (HasSuggestions(f)) out += " -> " + EscapeField(SuggestionText(f));
    out += '\n';
  }
  return out;
}

std::string JsonReport(const std::vector<TFinding>& findings,
                       const std::vector<THostSegment>& segments, const TReportInfo& info) {
  json list = json::array();
  std::set<std::u16string> words;
  for (const TFinding& f : findings) {
    const THostSegment& s = segments[f.Segment];
    // Gathers the distinct keys for the summary: three findings of one word add 3 to findings but
    // 1 to words.
    words.insert(std::u16string(f.Word));
    json j = {{"file", FileOf(f, segments)},
              {"word", Shown(f, segments)},
              {"key", Utf16ToUtf8(f.Word)},
              {"kind", RuleOf(f)},
              {"segment", s.Id},
              {"origin", s.Origin},
              {"context", Utf16ToUtf8(s.Target)},
              {"source", Utf16ToUtf8(s.Source)}};
    // An unknown place is written as null rather than left out, so a reader finds these keys in
    // every finding. The state and fuzzy keys below appear only when they are set.
    j["line"] = f.Line > 0 ? json(f.Line) : json(nullptr);
    j["column"] = f.Line > 0 && f.Column > 0 ? json(f.Column) : json(nullptr);
    j["end_column"] = f.Line > 0 && f.Column > 0 && f.Located ? json(f.EndColumn) : json(nullptr);
    j["offset"] = f.Located ? json(CharacterCount(s.Target, 0, f.Offset)) : json(nullptr);
    if (!s.State.empty()) j["state"] = s.State;
    if (s.Fuzzy) j["fuzzy"] = true;
    // When suggestions were asked for, the key is present even for a word that has none, with an
    // empty array.
    if (info.Suggestions) {
      json sug = json::array();
      if (f.Suggestions != nullptr) {
        for (const std::u16string& w : *f.Suggestions) sug.push_back(Utf16ToUtf8(w));
      }
      j["suggestions"] = sug;
    }
    list.push_back(std::move(j));
  }
  json report = {{"format", "korvo-host-findings"},
                 {"version", JsonReportVersion},
                 {"tool", {{"name", "korvo-host"}, {"version", info.HostVersion}}},
                 {"summary",
                  {{"files", info.Files},
                   {"segments", info.Segments},
                   {"findings", findings.size()},
                   {"words", words.size()}}},
                 {"findings", list}};
  return Dump(report);
}

struct TRule {
  const char* Id;
  const char* Text;
};
// SarifReport uses the position in this table as ruleIndex and loops to a fixed 3, so a new rule
// needs that bound raised too. The ids must equal the strings RuleOf returns: one without a match
// would get index 0.
const TRule Rules[] = {
    {"unknown-word", "A word the dictionary does not know."},
    {"unknown-abbreviation", "An abbreviation the dictionary does not know."},
    {"unknown-uppercase-word", "A word in capitals the dictionary does not know."},
};

std::string SarifReport(const std::vector<TFinding>& findings,
                        const std::vector<THostSegment>& segments, const TReportInfo& info) {
  json rules = json::array();
  for (const TRule& r : Rules) {
    rules.push_back({{"id", r.Id},
                     {"shortDescription", {{"text", r.Text}}},
                     {"defaultConfiguration", {{"level", "warning"}}}});
  }
  json results = json::array();
  for (const TFinding& f : findings) {
    const std::string rule = RuleOf(f);
    int index = 0;
    for (int i = 0; i < 3; ++i) {
      if (rule == Rules[i].Id) index = i;
    }
    json physical = {{"artifactLocation", {{"uri", UriOf(FileOf(f, segments))}}}};
    // Without a line there is no region, and the result points at the file as a whole.
    if (f.Line > 0) {
      json region = {{"startLine", f.Line}};
      if (f.Column > 0) region["startColumn"] = f.Column;
      // The end is given only for a located word and only when it lies past the start, so no empty
      // or reversed range is written.
      if (f.Column > 0 && f.Located && f.EndColumn > f.Column) region["endColumn"] = f.EndColumn;
      region["snippet"] = {{"text", Shown(f, segments)}};
      physical["region"] = region;
    }
    results.push_back({{"ruleId", rule},
                       {"ruleIndex", index},
                       {"level", "warning"},
                       {"message", {{"text", Message(f, segments)}}},
                       {"locations", json::array({{{"physicalLocation", physical}}})}});
  }
  json run = {
      {"tool",
       {{"driver", {{"name", "korvo-host"}, {"version", info.HostVersion}, {"rules", rules}}}}},
      {"columnKind", "unicodeCodePoints"},
      {"results", results}};
  json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
              {"version", "2.1.0"},
              {"runs", json::array({run})}};
  return Dump(log);
}

std::string GithubReport(const std::vector<TFinding>& findings,
                         const std::vector<THostSegment>& segments) {
  std::string out;
  for (const TFinding& f : findings) {
    out += "::warning file=" + AnnotationEscape(FileOf(f, segments), true);
    if (f.Line > 0) {
      out += ",line=" + std::to_string(f.Line);
      if (f.Column > 0) out += ",col=" + std::to_string(f.Column);
      if (f.Column > 0 && f.Located && f.EndColumn > f.Column) {
        out += ",endColumn=" + std::to_string(f.EndColumn);
      }
    }
    out += ",title=" + AnnotationEscape("Unknown word", true) +
           "::" + AnnotationEscape(Message(f, segments), false) + "\n";
  }
  return out;
}

}  // namespace

// The order of the tests decides: ABC. has no lower-case letter, yet its final full stop makes it
// an abbreviation. The result points to a string literal, so the caller has nothing to free.
const char* RuleOf(const TFinding& f) {
  if (!f.Word.empty() && f.Word.back() == u'.') return "unknown-abbreviation";
  if (!Norvik::Platform::ContainsLowerLetter(f.Word)) return "unknown-uppercase-word";
  return "unknown-word";
}

std::string EscapeField(const std::string& text) {
  std::string out;
  AppendEscapedBytes(text, out);
  return out;
}

std::string FormatReport(TOutputFormat format, const std::vector<TFinding>& findings,
                         const std::vector<THostSegment>& segments, const TReportInfo& info) {
  switch (format) {
    case TOutputFormat::Text:
      return TextReport(findings, segments, false);
    case TOutputFormat::Tsv:
      return TextReport(findings, segments, true);
    case TOutputFormat::Json:
      return JsonReport(findings, segments, info);
    case TOutputFormat::Sarif:
      return SarifReport(findings, segments, info);
    case TOutputFormat::Github:
      return GithubReport(findings, segments);
  }
  // Reached only for a value that is none of the cases above, which gives an empty report.
  return {};
}

}  // namespace KorvoHost
