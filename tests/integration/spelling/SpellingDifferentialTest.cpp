// Differential check of the speller against Debian's hunspell command on real Slovenian text: the
// target texts of the translations installed on this machine (scripts/extract-corpus). Every
// target is checked by our speller with options 0 and by `hunspell -d sl_SI -a` / `-l` over the
// same working text (escapes replaced by blanks, as our tokenizer does). On the words that both
// see as the same plain letter word the verdicts must agree; every other difference must fall
// under one of the tokenizer rules named below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "platform/UnicodeCategory.h"
#include "segment/USegment.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/HostInput.h"

namespace Platform = Norvik::Platform;
using namespace Norvik::Lang;

namespace {

// The corpus as the reference host reads it.
std::vector<std::u16string> ReadTargets(const std::filesystem::path& tsv) {
  std::vector<KorvoHost::THostSegment> segments;
  KorvoHost::TInputError error;
  EXPECT_TRUE(KorvoHost::ReadTsv(tsv.string(), segments, error)) << error.Message;
  std::vector<std::u16string> targets;
  for (auto& s : segments) targets.push_back(std::move(s.Target));
  return targets;
}

// The text as our tokenizer scans it (escape sequences as two blanks), on one line.
std::u16string WorkingLine(const std::u16string& text) {
  std::u16string line = text;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const bool escape = text[i] == u'\\' && (i == 0 || text[i - 1] != u'\\') &&
                        (text[i + 1] == u'n' || text[i + 1] == u'r' || text[i + 1] == u't');
    if (escape) line[i] = line[i + 1] = u' ';
  }
  for (char16_t& u : line) {
    if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0) u = u' ';
  }
  return line;
}

// A word that no dictionary knows, written on a line of its own after every target: hunspell -l
// reports it there, which cuts its output into one list per target.
constexpr char16_t LineMarker[] = u"korvoqxzqlinemarker";

// hunspell -l output split at the markers: the misspelled words of each target, in order.
std::vector<std::vector<std::u16string>> ReadReports(const std::filesystem::path& file,
                                                     std::size_t count) {
  std::vector<std::vector<std::u16string>> reports(1);
  std::ifstream in(file, std::ios::binary);
  for (std::string w; std::getline(in, w);) {
    const std::u16string word = Platform::Utf8ToUtf16(w);
    if (word == LineMarker) {
      reports.emplace_back();
    } else {
      reports.back().push_back(word);
    }
  }
  EXPECT_EQ(reports.size(), count + 1) << "line markers missing from hunspell's output";
  reports.resize(count);
  return reports;
}

bool AllLetters(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t u : s) {
    if (!Platform::IsLetter(u)) return false;
  }
  return true;
}

// Why hunspell reports a word that we do not look up as that plain word: our entries where the
// word stands in the target. Each answer names the tokenizer rule at work.
// First occurrence of a word as hunspell cuts words: no letter directly before or after it.
std::size_t FindAsWord(const std::u16string& line, const std::u16string& word) {
  for (std::size_t at = line.find(word); at != std::u16string::npos; at = line.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !Platform::IsLetter(line[at - 1])) &&
        (end == line.size() || !Platform::IsLetter(line[end]))) {
      return at;
    }
  }
  return line.find(word);
}

std::string TokenizerRule(const TNvLWordList& list, const std::u16string& line,
                          const std::u16string& word) {
  const std::size_t at = FindAsWord(line, word);
  if (at == std::u16string::npos) return "word not found in the text";
  const auto from = static_cast<std::int32_t>(at);
  const auto to = static_cast<std::int32_t>(at + word.size());
  std::vector<const TNvLWord*> covering;
  for (const TNvLWord& e : list.Words) {
    if (e.Start < to && e.Start + e.Length > from) covering.push_back(&e);
  }
  if (covering.size() > 1) {
    for (const TNvLWord* e : covering) {
      const std::u16string cut = line.substr(e->Start, e->Length);
      // hunspell joins letters over an apostrophe at which we cut ("d'Arc"): elisions are not
      // joined for the check.
      if (cut == u"'" || cut == u"\u2019") return "apostrophe cuts the word";
      // A word holding punctuation is refined piece by piece, and a piece that opens with an
      // operator of the table loses it: "xtrace_set" gives "x" and "trace_set".
      for (const TMapping& m : OperatorMappings) {
        if (cut == m.Text) return "leading operator cut off a word with punctuation";
      }
    }
    for (const TNvLWord* e : covering) {
      if (e->Kind == wkPunctuation || e->Kind == wkOperator)
        return "cut at punctuation or operator";
    }
    return "spans several entries";
  }
  if (covering.empty()) return "outside every entry";
  const TNvLWord& e = *covering.front();
  switch (e.Kind) {
    // Markup tags and inline code are never checked: "<b>" is no word "b".
    case wkMarkup:
      return "markup tag or inline code";
    // URLs, e-mail and IP addresses, versions, file patterns, character references stay whole.
    case wkSpecial:
      return "special token";
    // Numbers such as 1e5 or 0x1F hold letters that hunspell reads as words.
    case wkNumber:
      return "number";
    // Operators of the operator table, such as "x" in "x-ray" or "3x".
    case wkOperator:
      return "operator";
    case wkPunctuation:
      return "punctuation";
    case wkSpace:
      return "white space (escape sequence)";
    case wkWord:
      // An abbreviation keeps its full stop ("npr."); hunspell asks without it.
      if ((e.Flags & wfAbbreviation) != 0) return "abbreviation with its full stop";
      // A word holding "_", a middle dot, symbols or other classes is not looked up.
      if ((e.Flags & (wfPunctuation | wfSeparator | wfSymbol | wfOther)) != 0)
        return "word with punctuation, symbols or other characters";
      // A word with digits is looked up whole ("abc123"); hunspell reads its letters apart.
      if ((e.Flags & wfDigit) != 0) return "word with digits";
      return "word read differently";
  }
  return "entry of no kind";
}

// hunspell leaves out addresses whole: a run of letters, digits and -_\\.:/~%*$[]?!@ that
// begins with "/" (a Unix path) or holds "@", ":\\" or "://". We cut such a run at its
// punctuation and check its letter parts.
bool InAddress(const std::u16string& line, std::int32_t start, std::int32_t end) {
  auto inRun = [](char16_t u) {
    return Platform::IsLetter(u) || (u >= u'0' && u <= u'9') ||
           std::u16string_view(u"-_\\.:/~%*$[]?!@").find(u) != std::u16string_view::npos;
  };
  std::size_t from = static_cast<std::size_t>(start), to = static_cast<std::size_t>(end);
  while (from > 0 && inRun(line[from - 1])) --from;
  while (to < line.size() && inRun(line[to])) ++to;
  // The run starts at its first letter or slash.
  while (from < to && !Platform::IsLetter(line[from]) && line[from] != u'/') ++from;
  const std::u16string_view run(line.data() + from, to - from);
  return (!run.empty() && run[0] == u'/') || run.find(u'@') != std::u16string_view::npos ||
         run.find(u":\\") != std::u16string_view::npos ||
         run.find(u"://") != std::u16string_view::npos;
}

struct TFigures {
  std::int64_t Plain = 0;  // plain letter words both see the same
  std::int64_t AgreeKnown = 0;
  std::int64_t AgreeUnknown = 0;
  std::map<std::string, std::int64_t> Differences;
  std::map<std::string, std::set<std::string>> Examples;
  std::set<std::u16string> DistinctPlain;
  std::map<std::string, std::vector<std::string>> Contexts;
};

void Note(TFigures& f, const std::string& rule, const std::u16string& word) {
  ++f.Differences[rule];
  if (f.Examples[rule].size() < 8) f.Examples[rule].insert(Platform::Utf16ToUtf8(word));
}

std::filesystem::path TempFolder() {
  auto base = std::filesystem::temp_directory_path() /
              ("korvo-differential-" + std::to_string(Platform::GetTickCount32()));
  std::filesystem::create_directories(base);
  return base;
}

TEST(SpellingDifferential, AgreesWithHunspellOnPlainWords) {
  const auto work = TempFolder();
  const auto corpus = work / "corpus.tsv";
  const std::string extract = std::string(KORVO_SOURCE_DIR) + "/scripts/extract-corpus '" +
                              corpus.string() + "' >/dev/null";
  ASSERT_EQ(std::system(extract.c_str()), 0) << extract;
  const std::vector<std::u16string> targets = ReadTargets(corpus);
  ASSERT_GT(targets.size(), 1000u) << "too few Slovenian translations installed";

  std::vector<std::u16string> lines;
  {
    std::ofstream list(work / "list.txt", std::ios::binary);
    for (const std::u16string& t : targets) {
      lines.push_back(WorkingLine(t));
      list << Platform::Utf16ToUtf8(lines.back()) << "\n"
           << Platform::Utf16ToUtf8(LineMarker) << "\n";
    }
  }
  const std::string dictionary =
      Platform::NativePath(Platform::ExtractFilePath(Platform::GetModuleFileName16())) + "sl_SI";
  const std::string run = "LC_ALL=C.UTF-8 hunspell -d '" + dictionary + "' -i UTF-8 -l < '" +
                          (work / "list.txt").string() + "' > '" + (work / "list.out").string() +
                          "' 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;
  const auto reports = ReadReports(work / "list.out", targets.size());

  TSpellerSpanish speller;
  TFigures f;
  std::vector<std::string> unexplained;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::u16string& target = targets[i];
    std::set<std::int32_t> oursUnknown;
    std::int32_t words = 0;
    speller.CheckEntries(
        TSegmentData(static_cast<std::int32_t>(i + 1), u"", target), 0, words,
        [&](const TNvLWord& e, const std::u16string&) { oursUnknown.insert(e.Start); });
    const TNvLWordList list(target, SpellerWordListOptions, nullptr);

    // hunspell's verdict depends on the form alone: a form is unknown to it in this target when
    // it reports the form here.
    std::multiset<std::u16string> reported(reports[i].begin(), reports[i].end());
    struct TPlain {
      std::u16string Text;
      std::int32_t Start;
      bool Ours;
    };
    std::vector<TPlain> plain;
    for (const TNvLWord& e : list.Words) {
      if (!IsCheckedEntry(e, 0)) continue;
      std::u16string text = target.substr(e.Start, e.Length);
      // Looked up but not a plain letter word (abbreviation, digits): outside the comparison.
      if (!AllLetters(text)) continue;
      const bool ours = oursUnknown.count(e.Start) != 0;
      if (InAddress(lines[i], e.Start, e.Start + e.Length)) {
        // hunspell never reads this word: it leaves the path, URL or e-mail address out whole.
        if (ours) Note(f, "part of a path, URL or e-mail address, left out by hunspell", text);
        continue;
      }
      plain.push_back({std::move(text), e.Start, ours});
    }
    std::set<std::u16string> plainForms;
    for (const TPlain& p : plain) plainForms.insert(p.Text);
    // Reports that are none of our plain words: words hunspell reads where we read none.
    std::vector<std::u16string> others;
    for (const std::u16string& w : reports[i]) {
      if (plainForms.count(w) == 0) others.push_back(w);
    }
    for (const auto& [text, start, ours] : plain) {
      const bool theirs = reported.count(text) != 0;
      if (!theirs && ours) {
        // Not reported: known to hunspell, unless it read this place as a longer word.
        bool readOtherwise = false;
        for (const std::u16string& w : others) {
          if (w.size() > text.size() && w.find(text) != std::u16string::npos) readOtherwise = true;
        }
        if (readOtherwise) {
          Note(f, "hunspell reads a longer word here", text);
          continue;
        }
      }
      ++f.Plain;
      f.DistinctPlain.insert(text);
      if (ours == theirs) {
        ++(ours ? f.AgreeUnknown : f.AgreeKnown);
        continue;
      }
      if (!ours && text != Platform::LowerCase(text) &&
          speller.Dictionary().Spell(Platform::Utf16ToUtf8(Platform::LowerCase(text)))) {
        // Our second question: a word is also asked about in lower case, so "CIljni" or "GiB"
        // pass as "ciljni" and "gib"; hunspell lowers only a capitalised or all-capitals word.
        Note(f, "known in lower case only (our lower-case question)", text);
        continue;
      }
      const std::uint32_t cp = speller.Dictionary().CodePage();
      if (ours && Platform::ToUtf16(Platform::FromUtf16(text, cp), cp) != text) {
        // A letter outside the dictionary's code page reaches the dictionary as the conversion's
        // replacement character ("Ålandsko"); hunspell cuts its word at such a letter instead.
        Note(f, "letter outside the dictionary's code page", text);
        continue;
      }
      Note(f, ours ? "plain word unknown only to us" : "plain word unknown only to hunspell", text);
      std::ostringstream what;
      what << (ours ? "ours only: " : "hunspell only: ") << Platform::Utf16ToUtf8(text) << " in \""
           << Platform::Utf16ToUtf8(target) << "\"";
      unexplained.push_back(what.str());
    }
    for (const std::u16string& w : others) {
      const std::string rule = TokenizerRule(list, lines[i], w);
      Note(f, rule, w);
      if (f.Contexts[rule].size() < 3) f.Contexts[rule].push_back(Platform::Utf16ToUtf8(lines[i]));
    }
  }

  const std::int64_t agree = f.AgreeKnown + f.AgreeUnknown;
  std::cout << "targets: " << targets.size() << "\n"
            << "plain letter words seen alike: " << f.Plain << " (" << f.DistinctPlain.size()
            << " distinct)\n"
            << "agreeing verdicts: " << agree << " (" << f.AgreeKnown << " known, "
            << f.AgreeUnknown << " unknown), "
            << (f.Plain > 0 ? 100.0 * static_cast<double>(agree) / static_cast<double>(f.Plain)
                            : 0.0)
            << "%\n";
  for (const auto& [rule, n] : f.Differences) {
    std::cout << "  " << rule << ": " << n << " e.g.";
    for (const std::string& w : f.Examples[rule]) std::cout << " " << w;
    std::cout << "\n";
    if (std::getenv("KORVO_DIFFERENTIAL_CONTEXT") != nullptr) {
      for (const std::string& c : f.Contexts[rule]) std::cout << "      | " << c << "\n";
    }
  }
  for (std::size_t k = 0; k < unexplained.size() && k < 40; ++k)
    std::cout << unexplained[k] << "\n";

  EXPECT_GT(f.Plain, 10000);
  EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " plain words judged differently";
  // Every difference left falls under one of the rules above; anything else is a fault.
  const std::set<std::string> explained{
      "abbreviation with its full stop",
      "apostrophe cuts the word",
      "hunspell reads a longer word here",  // the longer word is classified by its own rule
      "known in lower case only (our lower-case question)",
      "leading operator cut off a word with punctuation",
      "letter outside the dictionary's code page",
      "markup tag or inline code",
      "number",
      "operator",
      "part of a path, URL or e-mail address, left out by hunspell",
      "special token",
      "word with digits",
      "word with punctuation, symbols or other characters"};
  for (const auto& [rule, n] : f.Differences) {
    EXPECT_EQ(explained.count(rule), 1u) << "unexplained difference: " << rule << " (" << n << ")";
  }

  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
}

}  // namespace
