// What the host does around a job: the command line, the project file, word lists, translation
// markup, where findings stand and how they are written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tools/host/Findings.h"
#include "tools/host/HostOptions.h"
#include "tools/host/JobSettings.h"
#include "tools/host/Markup.h"
#include "tools/host/Places.h"
#include "tools/host/ProjectFile.h"
#include "tools/host/Report.h"

using namespace KorvoHost;
using Norvik::Platform::Utf16ToUtf8;
using Norvik::Platform::Utf8ToUtf16;

namespace {

// A rejected command line fails the test here but does not stop it, so the caller goes on with
// whatever options were filled in.
THostOptions Parse(const std::vector<std::string>& args) {
  THostOptions o;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(args, o, error)) << error;
  return o;
}

// The counterpart of Parse: it fails the test if the arguments are accepted, and returns the
// message for the caller to compare.
std::string ParseError(const std::vector<std::string>& args) {
  THostOptions o;
  std::string error;
  EXPECT_FALSE(ParseCommandLine(args, o, error));
  return error;
}

}  // namespace

TEST(CommandLine, ValuesAfterAnEqualsSignOrAsTheNextArgument) {
  // Both lists must give identical options, so one set of checks serves both. The option --suggest
  // keeps its equals sign in each, because without one it stands alone and means 5, as the next
  // test shows.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--plugin=p.so", "--function=2", "--format=po", "--output=sarif", "--sort=word",
            "--exclude=digits,uppercase", "--words=a.txt", "--words", "b.txt", "--accelerator=&",
            "--placeholders=printf,brace", "--suggest=3", "--config=c.toml", "-", "f.po"},
           {"--plugin",
            "p.so",
            "--function",
            "2",
            "--format",
            "po",
            "--output",
            "sarif",
            "--sort",
            "word",
            "--exclude",
            "digits,uppercase",
            "--words",
            "a.txt",
            "--words=b.txt",
            "--accelerator",
            "&",
            "--placeholders",
            "printf,brace",
            "--suggest=3",
            "--config",
            "c.toml",
            "-",
            "f.po"}}) {
    const THostOptions o = Parse(args);
    EXPECT_EQ(o.Plugin, "p.so");
    EXPECT_EQ(o.Function, 2);
    EXPECT_EQ(o.Format, TFormat::Po);
    EXPECT_EQ(o.Output, TOutputFormat::Sarif);
    EXPECT_EQ(o.Sort, TSortOrder::Word);
    // Each exclusion is one bit, and a comma-separated list joins them: digits and uppercase
    // together give 1 | 8, or 9.
    EXPECT_EQ(o.Settings.Exclusions, 1 | 8);
    // Repeating --words adds a file and does not replace the one before, and the order is kept.
    EXPECT_EQ(o.Settings.WordFiles, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(o.Settings.Accelerator, u'&');
    EXPECT_EQ(o.Settings.Placeholders, phPrintf | phBrace);
    EXPECT_EQ(o.Settings.Suggestions, 3);
    EXPECT_EQ(o.ProjectFile, "c.toml");
    // A single dash is taken as a file name, not as an option.
    EXPECT_EQ(o.Files, (std::vector<std::string>{"-", "f.po"}));
  }
}

TEST(CommandLine, SwitchesAndTheEndOfOptions) {
  // A bare --suggest must not swallow the argument after it, or --json would be lost and the
  // output check below would fail. After the double dash everything is a file, so --help there
  // leaves Help false.
  const THostOptions o = Parse({"--no-exclude", "--no-fuzzy", "--suggest", "--json", "--ansi",
                                "--no-progress", "--no-config", "--", "--help", "-x"});
  EXPECT_EQ(o.Settings.Exclusions, 0);
  EXPECT_EQ(o.Settings.Fuzzy, false);
  EXPECT_EQ(o.Settings.Suggestions, 5);
  EXPECT_EQ(o.Output, TOutputFormat::Json);
  EXPECT_TRUE(o.Ansi);
  EXPECT_FALSE(o.Progress);
  EXPECT_TRUE(o.NoProjectFile);
  EXPECT_FALSE(o.Help);
  EXPECT_EQ(o.Files, (std::vector<std::string>{"--help", "-x"}));
  EXPECT_TRUE(Parse({"-h"}).Help);
  EXPECT_TRUE(Parse({"--version"}).Version);
  // An empty list is a valid value that clears all exclusions, just like --no-exclude. The line
  // below shows that a space after the comma is allowed.
  EXPECT_EQ(Parse({"--exclude="}).Settings.Exclusions, 0);
  EXPECT_EQ(Parse({"--exclude=abbreviations, untranslated"}).Settings.Exclusions, 32 | 4);
  EXPECT_EQ(Parse({"--placeholders=all"}).Settings.Placeholders, phAll);
  EXPECT_EQ(Parse({"--placeholders=none"}).Settings.Placeholders, 0);
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  // A missing value and an empty one are told apart: --plugin with nothing after it lacks a value,
  // while --plugin= has one that is no path. The number 99999999999 has only digits but does not
  // fit in 32 bits, and it gets the same message as x.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--plugin"}, "--plugin needs a value"},
      {{"--plugin="}, "--plugin needs a path"},
      {{"--function=x"}, "--function needs a whole number"},
      {{"--function=99999999999"}, "--function needs a whole number"},
      {{"--format=docx"}, "--format takes tsv, po or xliff"},
      {{"--output=html"}, "--output takes text, tsv, json, sarif or github"},
      {{"--sort=size"}, "--sort takes file or word"},
      {{"--exclude=digits,numbers"}, "--exclude: unknown exclusion 'numbers'"},
      {{"--placeholders=perl"}, "--placeholders: unknown placeholder kind 'perl'"},
      {{"--accelerator=a"}, "--accelerator takes one punctuation character"},
      {{"--accelerator=&&"}, "--accelerator takes one punctuation character"},
      {{"--suggest=0"}, "--suggest takes a number from 1 to 100"},
      {{"--suggest=x"}, "--suggest takes a number from 1 to 100"},
      {{"--json=1"}, "--json takes no value"},
      {{"--words="}, "--words needs a file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseError(c.args).rfind(c.message, 0), 0u) << c.args[0];
  }
}

TEST(CommandLine, TheHelpNamesEveryExclusion) {
  // Walking the table itself means that an exclusion added there without a help entry fails this
  // test. The spaces around the name make sure that a whole name is found, not part of a longer
  // word.
  for (const TExclusionName& e : ExclusionNames) {
    EXPECT_NE(HelpText().find(std::string("  ") + e.Name + " "), std::string::npos) << e.Name;
  }
}

TEST(ProjectFile, SettingsAndTheirErrors) {
  TCheckSettings s;
  std::string error;
  // Here words is a plain string and exclude an array, and both forms are accepted.
  ASSERT_TRUE(
      ReadProjectText("exclude = [\"digits\", \"uppercase\"]\nwords = \"w.txt\"\n"
                      "fuzzy = false\naccelerator = \"_\"\nplaceholders = [\"python\"]\n"
                      "suggest = 2\n",
                      "/p/.korvo.toml", s, error))
      << error;
  EXPECT_EQ(s.Exclusions, 1 | 8);
  // A relative word file is looked up beside the project file, not in the current folder, so w.txt
  // becomes /p/w.txt. The expected value is built through path so that it has the platform's
  // separator.
  EXPECT_EQ(s.WordFiles, (std::vector<std::string>{Utf8FromPath(PathFromUtf8("/p") / "w.txt")}));
  EXPECT_EQ(s.Fuzzy, false);
  EXPECT_EQ(s.Accelerator, u'_');
  EXPECT_EQ(s.Placeholders, phPython);
  EXPECT_EQ(s.Suggestions, 2);
  // The settings from the first text are still in s, so an empty list has to overwrite 9 with 0.
  // The value true for suggest means 5, the same as the bare command line switch.
  ASSERT_TRUE(ReadProjectText("exclude = []\nsuggest = true\n", "k.toml", s, error));
  EXPECT_EQ(s.Exclusions, 0);
  EXPECT_EQ(s.Suggestions, 5);

  // Where the TOML itself is broken only the file name is compared, because the rest is the
  // parser's business. For the settings the line is checked too, as with the bogus exclusion after
  // a blank first line.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"exclude = [\"digits\"\n", "k.toml:"},
      {"colour = true\n", "k.toml:1: unknown setting 'colour'"},
      {"\nexclude = [\"bogus\"]\n", "k.toml:2: unknown exclusion 'bogus'"},
      {"exclude = 3\n", "k.toml:1: exclude must be a string or an array of strings"},
      {"words = [1]\n", "k.toml:1: words holds a value that is not a string"},
      {"fuzzy = \"no\"\n", "k.toml:1: fuzzy must be true or false"},
      {"accelerator = \"ab\"\n", "k.toml:1: accelerator must be one punctuation character"},
      {"suggest = 500\n", "k.toml:1: suggest must be true, false or a number"},
  };
  for (const auto& c : cases) {
    TCheckSettings untouched;
    // The value 9 is neither the default count of 5 nor one that a case sets, so finding it
    // afterwards shows that a rejected text left the settings alone.
    untouched.Suggestions = 9;
    EXPECT_FALSE(ReadProjectText(c.text, "k.toml", untouched, error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << ": " << error;
    EXPECT_EQ(untouched.Suggestions, 9) << c.text;
  }
}

TEST(ProjectFile, FoundInTheNearestFolderUpward) {
  namespace fs = std::filesystem;
  // The random number keeps two runs at the same time from sharing a folder, where the file one of
  // them creates could change what the other finds.
  const fs::path root =
      fs::temp_directory_path() / ("korvo-project-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "a" / "b" / "c");
  // The stream is a temporary that closes at the end of the statement, so the empty file is on
  // disk before the search starts.
  std::ofstream(root / "a" / ProjectFileName) << "";
  EXPECT_EQ(FindProjectFile((root / "a" / "b" / "c").string()),
            (root / "a" / ProjectFileName).string());
  // The folder where the search begins is looked at too, not just those above it.
  EXPECT_EQ(FindProjectFile((root / "a").string()), (root / "a" / ProjectFileName).string());
  // Now two files lie on the way up from c, and the one in b has to hide the one in a.
  std::ofstream(root / "a" / "b" / ProjectFileName) << "";
  EXPECT_EQ(FindProjectFile((root / "a" / "b" / "c").string()),
            (root / "a" / "b" / ProjectFileName).string());
  fs::remove_all(root);
}

TEST(WordList, OneWordALineWithComments) {
  std::vector<std::u16string> words;
  std::string error;
  // A # begins a comment at the start of a line or after a space, so "qwerzx  # why" gives qwerzx,
  // while C# stays a word. Lines left blank give nothing, and the last word counts even without a
  // line feed.
  ASSERT_TRUE(
      ReadWordListText("\xEF\xBB\xBF# heading\r\nBlorfik\r\n\n  qwerzx  # why\n"
                       "C#\nčšž\n#\n   \nlast",
                       "w.txt", words, error))
      << error;
  EXPECT_EQ(words, (std::vector<std::u16string>{u"Blorfik", u"qwerzx", u"C#", u"čšž", u"last"}));
  EXPECT_FALSE(ReadWordListText("ok\n\xC3\x28\n", "w.txt", words, error));
  EXPECT_EQ(error, "w.txt:2: not valid UTF-8");
  // The length of 4 is needed because the text holds a NUL, at which a plain literal would end.
  EXPECT_FALSE(ReadWordListText(std::string("a\0b\n", 4), "w.txt", words, error));
  EXPECT_EQ(error, "w.txt:1: a NUL character in a word");
}

TEST(Markup, AcceleratorsAndPlaceholdersAreTakenOut) {
  // A placeholder is overwritten with as many zeros as it has characters, so %1$s becomes 0000 and
  // nothing after it moves. Where it touches a letter, as in %sdatoteke, spaces are used so that
  // the word stands alone. An accelerator is removed, which shortens the text, but a doubled one
  // stays. In "50 % of" the "% o" could be read as a printf conversion with a space flag, yet it
  // has to remain text.
  struct Case {
    const char16_t* text;
    char16_t accelerator;
    std::uint8_t kinds;
    const char16_t* checked;
  } cases[] = {
      {u"Datote&ka &Zapri", u'&', 0, u"Datoteka Zapri"},
      {u"_Odpri in __ ter A&&B & c", u'_', 0, u"Odpri in __ ter A&&B & c"},
      {u"A&&B &c", u'&', 0, u"A&&B c"},
      {u"Datote&ka", 0, phAll, u"Datote&ka"},
      {u"%s in %1$s, %lu, %zu, %5.2f, %-10s %%", 0, phPrintf,
       u"00 in 0000, 000, 000, 00000, 00000 %%"},
      {u"%<PRIu64> datotek", 0, phPrintf, u"000000000 datotek"},
      {u"%sdatoteke in datoteke%d", 0, phPrintf, u"  datoteke in datoteke  "},
      {u"50 % of", 0, phPrintf, u"50 % of"},
      {u"%(count)d v {folder} {0}", 0, phPython, u"000000000 v 00000000 000"},
      {u"{0} {0,number,integer} {1:N2} %1 %L2 {{x}}", 0, phBrace,
       u"000 000000000000000000 000000 00 000 {{x}}"},
      {u"%1 and {0}", 0, phPrintf, u"%1 and {0}"},
      {u"http://host/%s/pot", 0, phPrintf, u"http://host/00/pot"},
      {u"%Y-%m-%d %%f %wx", 0, phStrftime, u"00-00-00 %%0 %wx"},
      {u"%s", 0, 0, u"%s"},
  };
  for (const auto& c : cases) {
    const TMaskedText m = MaskMarkup(c.text, c.accelerator, c.kinds);
    EXPECT_EQ(m.Text, std::u16string(c.checked)) << Utf16ToUtf8(c.text);
    // Every character that is kept maps back onto itself.
    const std::u16string written = c.text;
    // Removing an accelerator shifts what follows: in Datote&ka the k is at 6 in the checked text
    // and at 7 in the written one, and WrittenOffset must bridge that. Zeros and spaces are
    // skipped because they may stand for a placeholder whose characters were different.
    for (std::size_t i = 0; i < m.Text.size(); ++i) {
      if (m.Text[i] != u'0' && m.Text[i] != u' ') {
        EXPECT_EQ(written[m.WrittenOffset(i, written.size())], m.Text[i])
            << Utf16ToUtf8(c.text) << " at " << i;
      }
    }
  }
}

TEST(Markup, FormatFlagsChooseTheKinds) {
  EXPECT_EQ(PlaceholderKindsOfFlag("c-format"), phPrintf);
  // Both kinds are needed here, since %s is handled by phPrintf and %(count)d by phPython. A flag
  // that forbids a format, such as no-c-format, selects nothing.
  EXPECT_EQ(PlaceholderKindsOfFlag("python-format"), phPrintf | phPython);
  EXPECT_EQ(PlaceholderKindsOfFlag("python-brace-format"), phPython);
  EXPECT_EQ(PlaceholderKindsOfFlag("qt-format"), phBrace);
  EXPECT_EQ(PlaceholderKindsOfFlag("csharp-format"), phBrace);
  EXPECT_EQ(PlaceholderKindsOfFlag("java-printf-format"), phPrintf);
  EXPECT_EQ(PlaceholderKindsOfFlag("no-c-format"), 0);
  EXPECT_EQ(PlaceholderKindsOfFlag("fuzzy"), 0);
}

namespace {

// Leaves TargetPlaces empty, so any place found later was put there by the code under test. The id
// matters for PO plural forms and XLIFF units, which are looked up by it.
THostSegment Segment(const std::string& origin, const std::u16string& target,
                     const std::string& id = "1") {
  THostSegment s;
  s.Id = id;
  s.Origin = origin;
  s.Target = target;
  return s;
}

// "line:column" of each unit of the target, as the places give them: from the last place at or
// before a unit, a line feed starts the next line and every other character but the second half
// of a surrogate pair takes a column.
std::vector<std::string> PlacesOf(const THostSegment& s) {
  std::vector<std::string> out;
  // With no places there is nothing to count from, so the result is empty and not a list of
  // invented positions.
  if (s.TargetPlaces.empty()) return out;
  for (std::size_t u = 0; u < s.Target.size(); ++u) {
    // This finds the last place that does not lie after the unit, and it relies on the offsets
    // being in ascending order.
    std::size_t k = 0;
    while (k + 1 < s.TargetPlaces.size() && s.TargetPlaces[k + 1].Offset <= u) ++k;
    std::size_t line = s.TargetPlaces[k].Line, column = s.TargetPlaces[k].Column;
    for (std::size_t i = s.TargetPlaces[k].Offset; i < u; ++i) {
      if (s.Target[i] == u'\n') {
        ++line;
        column = 1;
      } else if (!(s.Target[i] >= 0xDC00 && s.Target[i] <= 0xDFFF)) {
        // The first half of a pair has already moved the column on, so the second half adds
        // nothing. For a letter in two units at column 9, the second unit reports 10, and so does
        // the character after it.
        ++column;
      }
    }
    out.push_back(std::to_string(line) + ":" + std::to_string(column));
  }
  return out;
}

}  // namespace

TEST(Places, TsvFieldsWithEscapes) {
  const TFileText file("\xEF\xBB\xBFid\tsrc\ta\\tč\\\\b\r\n2\ts\tx\n", TFormat::Tsv);
  // The byte order mark takes no column, so the target's a is the eighth character. Each escape is
  // two characters in the file but one unit here, which is why the columns jump from 9 to 11 and
  // from 12 to 14. The two bytes of č count as one column.
  THostSegment s = Segment("f.tsv:1", u"a\tč\\b");
  ASSERT_TRUE(FindTargetPlaces(s, file));
  EXPECT_EQ(PlacesOf(s), (std::vector<std::string>{"1:8", "1:9", "1:11", "1:12", "1:14"}));
  THostSegment other = Segment("f.tsv:2", u"wrong");
  EXPECT_FALSE(FindTargetPlaces(other, file));
  EXPECT_TRUE(other.TargetPlaces.empty());
}

TEST(Places, TsvFieldsWithoutEscapesStandInOneStretch) {
  const TFileText file("1\tsrc\tx \xF0\x9D\x90\x80 \xC4\x8D\ry\r\n2\ts\t\n3\ts\tq\xC3",
                       TFormat::Tsv);
  // A lone carriage return is text; the mathematical letter is one column in two units.
  THostSegment s = Segment("f.tsv:1", u"x \U0001D400 \u010D\ry");
  ASSERT_TRUE(FindTargetPlaces(s, file));
  EXPECT_EQ(PlacesOf(s), (std::vector<std::string>{"1:7", "1:8", "1:9", "1:10", "1:10", "1:11",
                                                   "1:12", "1:13"}));
  // An empty target is found but has no unit to place, so the call succeeds with an empty list,
  // unlike the failures below.
  THostSegment empty = Segment("f.tsv:2", u"");
  EXPECT_TRUE(FindTargetPlaces(empty, file));
  EXPECT_TRUE(empty.TargetPlaces.empty());
  // Bytes that are no UTF-8, or a text the reader made differently, keep no places.
  THostSegment broken = Segment("f.tsv:3", u"q");
  EXPECT_FALSE(FindTargetPlaces(broken, file));
  THostSegment other = Segment("f.tsv:1", u"x");
  EXPECT_FALSE(FindTargetPlaces(other, file));
}

TEST(Places, PoStringsOverContinuationLinesAndPluralForms) {
  const TFileText file(
      "msgid \"a\"\n"
      "msgstr \"\"\n"
      "\"x\\\"y\\n\"\n"
      "  \"ž\\101\"\n"
      "\n"
      "msgid \"one\"\n"
      "msgid_plural \"many\"\n"
      "msgstr[0] \"ena\"\n"
      "msgstr[1] \"dve\"\n",
      TFormat::Po);
  THostSegment s = Segment("f.po:1", u"x\"y\nžA");
  ASSERT_TRUE(FindTargetPlaces(s, file));
  EXPECT_EQ(PlacesOf(s), (std::vector<std::string>{"3:2", "3:3", "3:5", "3:6", "4:4", "4:5"}));
  THostSegment plural = Segment("f.po:6", u"dve", "2[1]");
  ASSERT_TRUE(FindTargetPlaces(plural, file));
  EXPECT_EQ(PlacesOf(plural), (std::vector<std::string>{"9:12", "9:13", "9:14"}));
  // A form the entry does not have is not taken from the next entry.
  THostSegment missing = Segment("f.po:1", u"ena", "1[0]");
  EXPECT_FALSE(FindTargetPlaces(missing, file));
}

TEST(Places, XliffTargetsWithEntitiesCodesAndCData) {
  const TFileText file(
      "<xliff version=\"2.0\"><file id=\"f\">\n"
      "<unit id=\"u\"><segment><source>a</source><target>x</target></segment>\n"
      "<segment id=\"s\"><source>b</source>\n"
      "<target>a&amp;<ph id=\"1\"/>č<![CDATA[<d]]>\n"
      "<pc id=\"2\">e</pc><cp hex=\"41\"/></target></segment></unit>\n"
      "</file></xliff>\n",
      TFormat::Xliff);
  // Units that are not written literally take the position where their markup starts: the & is at
  // the entity, the space at the ph tag in column 15 and the A at the cp tag. Text in a CDATA
  // section is placed at its own characters, so < is at 37, after the nine characters that open
  // the section.
  THostSegment s = Segment("f.xlf#u/s", u"a& č<d\neA", "u/s");
  ASSERT_TRUE(FindTargetPlaces(s, file));
  EXPECT_EQ(PlacesOf(s), (std::vector<std::string>{"4:9", "4:10", "4:15", "4:27", "4:37", "4:38",
                                                   "4:42", "5:12", "5:18"}));
  THostSegment first = Segment("f.xlf#u", u"x", "u");
  ASSERT_TRUE(FindTargetPlaces(first, file));
  EXPECT_EQ(PlacesOf(first), (std::vector<std::string>{"2:49"}));
  // A text the reader made differently keeps no places.
  THostSegment other = Segment("f.xlf#u", u"y", "u");
  EXPECT_FALSE(FindTargetPlaces(other, file));
}

TEST(Findings, EachResultIsTheNextOccurrenceOfItsKey) {
  std::vector<THostSegment> segments = {
      Segment("f.tsv:1", u"Qwerz in qwerz, Dr. X in QWERZ"),
  };
  auto checked = [&](std::size_t i) { return MaskMarkup(segments[i].Target, 0, 0); };
  std::vector<TFinding> findings(3);
  // A key in lower case matches any spelling that is not all capitals, so the first two findings
  // share one key and take Qwerz and qwerz in turn. QWERZ has a key of its own and is found at 25,
  // although neither of the others took it.
  findings[0].Word = u"qwerz";
  findings[1].Word = u"qwerz";
  findings[2].Word = u"QWERZ";
  LocateFindings(findings, segments, checked);
  EXPECT_EQ(WrittenForm(findings[0], segments[0]), u"Qwerz");
  EXPECT_EQ(findings[0].Offset, 0u);
  EXPECT_EQ(WrittenForm(findings[1], segments[0]), u"qwerz");
  EXPECT_EQ(findings[1].Offset, 9u);
  EXPECT_EQ(WrittenForm(findings[2], segments[0]), u"QWERZ");
  EXPECT_EQ(findings[2].Offset, 25u);
  EXPECT_EQ(WordKey(u"QWERZ"), u"QWERZ");
  EXPECT_EQ(WordKey(u"Čšž"), u"čšž");
}

TEST(Findings, TheWordAsWrittenKeepsItsAcceleratorAndItsPlace) {
  std::vector<THostSegment> segments = {Segment("f.tsv:1", u"Datote&kx in 𝐀 qwerz")};
  segments[0].TargetPlaces = {{0, 3, 10}};
  auto checked = [&](std::size_t i) { return MaskMarkup(segments[i].Target, u'&', 0); };
  std::vector<TFinding> findings(2);
  findings[0].Word = u"datotekx";
  findings[1].Word = u"qwerz";
  // Locating has to come first, because it finds the offset and length in the written text that
  // placing then turns into a line and columns.
  LocateFindings(findings, segments, checked);
  PlaceFindings(findings, segments);
  EXPECT_EQ(WrittenForm(findings[0], segments[0]), u"Datote&kx");
  EXPECT_EQ(findings[0].Column, 10u);
  // The word has 8 letters, but the accelerator inside it makes 9 characters as written, so it
  // runs from 10 to 19, where the end column is the one just after the word.
  EXPECT_EQ(findings[0].EndColumn, 19u);
  // The mathematical letter is one character in two UTF-16 units.
  EXPECT_EQ(findings[1].Line, 3u);
  // The word starts at unit 16, but one of the units before it is the second half of a pair, so
  // the column is 10 + 15.
  EXPECT_EQ(findings[1].Column, 25u);
}

TEST(Report, EveryFormatKeepsOneFindingToALine) {
  std::vector<THostSegment> segments = {Segment("a:b,c.tsv:4", u"x qwerz")};
  segments[0].File = "a:b,c.tsv";
  segments[0].Id = "i\td";
  TFinding f;
  // The capital letter makes the written form differ from the key, which shows what each format
  // prints: the text report gives Qwerz and the tab-separated one qwerz.
  segments[0].Target = u"x Qwerz";
  f.Word = u"qwerz";
  f.Offset = 2;
  f.Length = 5;
  f.Located = true;
  f.Line = 4;
  f.Column = 3;
  f.EndColumn = 8;
  // The finding only points at this list, so the list must exist for as long as the finding is
  // reported.
  const std::vector<std::u16string> suggestions = {u"100%", u"a\nb"};
  f.Suggestions = &suggestions;
  TReportInfo info;
  info.HostVersion = "1.0.0";
  EXPECT_EQ(FormatReport(TOutputFormat::Text, {f}, segments, info),
            "a:b,c.tsv:4:3: Qwerz -> 100%, a\\nb\n");
  EXPECT_EQ(FormatReport(TOutputFormat::Tsv, {f}, segments, info), "qwerz\ti\\td\ta:b,c.tsv:4\n");
  // A colon or comma would end a property of the command early, so both are encoded in the file
  // name but not in the message. Percent signs and line feeds are encoded in the message too.
  EXPECT_EQ(FormatReport(TOutputFormat::Github, {f}, segments, info),
            "::warning file=a%3Ab%2Cc.tsv,line=4,col=3,endColumn=8,title=Unknown word::Unknown "
            "word: Qwerz (suggestions: 100%25, a%0Ab)\n");
  const std::string sarif = FormatReport(TOutputFormat::Sarif, {f}, segments, info);
  EXPECT_NE(sarif.find("\"uri\": \"a%3Ab%2Cc.tsv\""), std::string::npos) << sarif;
  // This tells a SARIF reader that columns count characters and not UTF-16 units, as they do in
  // the places above.
  EXPECT_NE(sarif.find("\"columnKind\": \"unicodeCodePoints\""), std::string::npos);
  // Bytes that are no UTF-8 do not make the JSON invalid.
  segments[0].File = "bad\xFF.tsv";
  const std::string json = FormatReport(TOutputFormat::Json, {f}, segments, info);
  EXPECT_NE(json.find("\"file\": \"bad\xEF\xBF\xBD.tsv\""), std::string::npos) << json;
  // The rule follows from the form of the key: a final dot means an abbreviation, all capitals an
  // uppercase word, and anything else a plain word.
  EXPECT_STREQ(RuleOf(f), "unknown-word");
  f.Word = u"dr.";
  EXPECT_STREQ(RuleOf(f), "unknown-abbreviation");
  f.Word = u"QWERZ";
  EXPECT_STREQ(RuleOf(f), "unknown-uppercase-word");
}
