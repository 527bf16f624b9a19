// korvo-host driving the built library on fixture files of each format.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/System.h"
#include "platform/Text.h"
#include "tests/support/SettingsRecord.h"

namespace {

// The status of -1 is kept for a run that did not exit normally; the host's own codes are 0 for
// nothing found, 1 for findings and 2 for bad usage, input or plug-in.
struct TRun {
  int status = -1;
  std::string out, err;
};

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Tests run in parallel processes: each has a temporary folder (and so stored settings) of its
// own.
std::string Scratch() {
  // Built once per process, so settings stored by one call are still there for each later run in
  // the same process. A test that depends on particular settings has to store its own first.
  static const std::string scratch = [] {
    const std::u16string folder = Norvik::Platform::GetTempFolder() + u"host-test-" +
                                  Norvik::Platform::Utf8ToUtf16(std::to_string(getpid()));
    // An earlier process of the same number may have left stored settings here.
    std::error_code ignored;
    std::filesystem::remove_all(Norvik::Platform::NativePath(folder), ignored);
    Norvik::Platform::ForceDirectories(folder);
    return Norvik::Platform::NativePath(folder);
  }();
  return scratch;
}

// Runs the host with the given working folder, which decides how relative paths resolve and where
// the search for a project file starts. The folder and scratch paths go into the command unquoted,
// so they must not hold spaces or shell characters.
TRun HostIn(const std::string& folder, const std::string& args, const std::string& input = "") {
  const std::string scratch = Scratch();
  const std::string out = scratch + "/out.txt", err = scratch + "/err.txt";
  // Stored settings of these jobs stay in the scratch folder.
  std::string command = "cd " + folder + " && TMPDIR=" + scratch + " " KORVO_HOST " " + args +
                        " >" + out + " 2>" + err;
  // Input goes through a file, so it can have any size without blocking. With no input the host
  // inherits the standard input of the test.
  if (!input.empty()) {
    const std::string in = scratch + "/in.txt";
    std::ofstream(in, std::ios::binary) << input;
    command += " <" + in;
  }
  TRun run;
  int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

// In the fixture folder, which holds no project file.
TRun Host(const std::string& args) { return HostIn(KORVO_FIXTURES, args); }

// The folder of the host and the plug-in beside it, with its final slash.
std::string BinFolder() {
  // The position after the last slash is the length to keep. Without a slash, npos + 1 wraps to 0
  // and the result is an empty string.
  const std::string host = KORVO_HOST;
  return host.substr(0, host.find_last_of('/') + 1);
}

// Matches whole lines only: job.tsv:1 is not found in job.tsv:10. The line break put before the
// text lets the first line match too; a last line without its own line break does not.
bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(ReferenceHost, InfoPrintsTheDeclaration) {
  TRun r = Host("--info");
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole text is compared, so the order of the lines counts, and a companion file marked as
  // missing would fail the test.
  EXPECT_EQ(r.out,
            "Declaration: Spellcheck\n"
            "Title: Spell checker\n"
            "Description: Spelling, spell check\n"
            "Value at 0x408: 0\n"
            "Value at 0x40C: -1\n"
            "Function 1: Slovenian\n"
            "Language: sl_SI\n" +
                std::string("Spelling library: ") + BinFolder() + "libhunspelldll.so\n" +
                "Dictionary: " + BinFolder() + "sl_SI.dic\n" + "Affix file: " + BinFolder() +
                "sl_SI.aff\n");
}

// No order is asked for, so each expected line is looked up by itself and extra findings go
// unnoticed. Unused places in the array are null and skipped.
TEST(ReferenceHost, ReportsEachOccurrenceWithIdAndOrigin) {
  struct Case {
    const char* file;
    const char* lines[3];
  } cases[] = {
      {"job.tsv", {"blorfik\t1\tjob.tsv:1", "qwerzx\t1\tjob.tsv:1", "qwerzx\t2\tjob.tsv:2"}},
      {"job.po", {"qwerzx\t1\tjob.po:6", nullptr, nullptr}},
      {"job.xlf", {"blorfik\tgreeting\tjob.xlf#greeting", nullptr, nullptr}},
  };
  for (const auto& c : cases) {
    TRun r = Host(std::string("--output=tsv ") + c.file);
    EXPECT_EQ(r.status, 1) << c.file << ": " << r.err;
    for (const char* line : c.lines) {
      if (line != nullptr) {
        EXPECT_TRUE(HasLine(r.out, line)) << c.file << "\n" << r.out;
      }
    }
  }
}

TEST(ReferenceHost, TextOutputNamesFileLineAndColumnInFileOrder) {
  TRun r = Host("job.tsv job.po");
  EXPECT_EQ(r.status, 1) << r.err;
  // Files come in the order of the command line and findings by position within each. A tab counts
  // as one column: in a line that starts with 1, a tab, Hello and a tab, the text begins at column
  // 9.
  EXPECT_EQ(r.out,
            "job.tsv:1:9: qwerzx\n"
            "job.tsv:1:19: blorfik\n"
            "job.tsv:2:7: qwerzx\n"
            "job.po:6:9: qwerzx\n");
  // By word, as the plug-in reports them.
  EXPECT_EQ(Host("--sort=word job.tsv").out,
            "job.tsv:1:19: blorfik\njob.tsv:1:9: qwerzx\njob.tsv:2:7: qwerzx\n");
}

TEST(ReferenceHost, NothingToReportExitsZero) {
  TRun r = Host("empty.tsv");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(ReferenceHost, BadInputStartsNoJob) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"malformed.tsv", "malformed.tsv:1: expected three tab-separated fields"},
      {"broken.xlf", "broken.xlf:2:"},
      {"broken.po", "broken.po:1"},
      {"missing.tsv", "missing.tsv: cannot read the file"},
      {"job.docx", "job.docx: unknown file format"},
      {"--format csv job.tsv", "--format takes tsv, po or xliff"},
      {"", "no bilingual file given"},
      {"--bogus job.tsv", "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    // A plug-in that does not exist shows that the input was refused before any loading.
    TRun r = Host(std::string("--plugin /nonexistent/plugin.so ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // Only part of the message is compared, because the parser's own details may follow the file
    // and line.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(ReferenceHost, MissingPluginIsAnError) {
  TRun r = Host("--plugin /nonexistent/plugin.so job.tsv");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot load the plug-in library"), std::string::npos) << r.err;
}

TEST(ReferenceHost, HelpExitsZero) {
  TRun r = Host("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: korvo-host"), std::string::npos);
}

namespace {

// A settings record as the plug-in stores it, and a word file of UTF-16 lines.
void StoreSettings(std::uint8_t mode, std::uint8_t options, const std::u16string& words) {
  // The host gets the scratch folder as its TMPDIR, so the plug-in looks for its stored settings
  // in this subfolder.
  const std::string folder = Scratch() + "/Korvo";
  Norvik::Platform::ForceDirectories(Norvik::Platform::Utf8ToUtf16(folder));
  // Both files are truncated on opening, so a call replaces the settings of the previous one
  // completely.
  std::ofstream(folder + "/KorvoQASpellerF1.cfg", std::ios::binary)
      << SettingsRecordString(mode, options);
  std::string bytes;
  // Writes UTF-16 little-endian with no byte order mark, low byte first: q becomes 71 00. An empty
  // word list leaves an empty file.
  for (char16_t u : words) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  std::ofstream(folder + "/KorvoQASpellerF1.cfg.items", std::ios::binary) << bytes;
}

}  // namespace

TEST(ReferenceHost, RememberedFalseAlarmsAreLeftOut) {
  // The remembered word occurs on both lines of job.tsv; both occurrences must disappear, leaving
  // blorfik alone.
  StoreSettings(0, 7, u"qwerzx\r\n");
  TRun r = Host("job.tsv");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "job.tsv:1:19: blorfik\n");
  // Nobody reviewed anything: the stored files stay as they were.
  std::ifstream items(Scratch() + "/Korvo/KorvoQASpellerF1.cfg.items", std::ios::binary);
  std::stringstream content;
  content << items.rdbuf();
  // Six letters, a carriage return and a line feed are 8 units of 2 bytes, 16 in all. Without the
  // length the literal would end at its first zero byte.
  EXPECT_EQ(content.str(), std::string("q\0w\0e\0r\0z\0x\0\r\0\n\0", 16));
}

// The options are bits that add up: 0 reports both words, 8 drops QWERZX, and 9, which is 8 + 1,
// drops qwerzx2 as well.
TEST(ReferenceHost, StoredOptionsTakeEffect) {
  // Words in UPPERCASE (8) and words with numbers (1) are excluded by the stored options.
  struct Case {
    std::uint8_t options;
    const char* out;
  } cases[] = {
      {0, "QWERZX\t1\tcaps.tsv:1\nqwerzx2\t1\tcaps.tsv:1\n"},
      {8, "qwerzx2\t1\tcaps.tsv:1\n"},
      {9, ""},
  };
  for (const auto& c : cases) {
    StoreSettings(1, c.options, u"");
    TRun r = Host("--output=tsv --sort=word caps.tsv");
    // No status is checked, since the last case finds nothing and exits differently from the
    // others. The cast prints the option as a number instead of a character.
    EXPECT_EQ(r.out, c.out) << int(c.options) << r.err;
  }
}

TEST(ReferenceHost, TranslationMarkupIsTakenOutBeforeTheCheck) {
  struct Case {
    const char* args;
    const char* out;
  } cases[] = {
      // Accelerators removed, placeholders masked as the format flags say, the addresses in
      // angle brackets and the URL holding a placeholder whole; escapes and continuation lines
      // counted into the columns; the obsolete entry never read.
      {"--accelerator='&' markup.po",
       "markup.po:15:27: Qwerzxa\nmarkup.po:26:9: blorfik\nmarkup.po:31:10: qwerzx\n"
       "markup.po:37:15: datotekx\n"},
      {"--accelerator='&' --no-fuzzy markup.po",
       "markup.po:15:27: Qwerzxa\nmarkup.po:31:10: qwerzx\nmarkup.po:37:15: datotekx\n"},
      // Without the marker the fragments are checked apart.
      {"--no-fuzzy markup.po",
       "markup.po:15:9: Datote\nmarkup.po:15:16: ka\nmarkup.po:15:27: Qwerzxa\n"
       "markup.po:31:10: qwerzx\nmarkup.po:37:15: datotekx\n"},
      // Placeholders switched off: each one falls apart into words.
      {"--no-fuzzy --accelerator '&' --placeholders=none markup.po",
       "markup.po:8:32: lu\nmarkup.po:12:11: count\nmarkup.po:12:17: d\n"
       "markup.po:12:30: folder\nmarkup.po:15:27: Qwerzxa\nmarkup.po:22:16: http\n"
       "markup.po:22:23: host\n"
       "markup.po:31:10: qwerzx\nmarkup.po:36:13: d\nmarkup.po:37:13: d\n"
       "markup.po:37:15: datotekx\n"},
  };
  for (const auto& c : cases) {
    TRun r = Host(c.args);
    EXPECT_EQ(r.status, 1) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
}

TEST(ReferenceHost, XliffInlineCodesAreWordBoundariesAndUntranslatableUnitsAreSkipped) {
  // Neither "vrsticadruga" nor "Odpritedatoteko", nothing of what the codes hold, nothing of the
  // units marked translate="no"; each word at its place, each unit's state in the JSON.
  TRun r = Host("markup.xlf");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "markup.xlf:6:103: qwerzx\nmarkup.xlf:9:97: blorfik\n");
  // The same file again as JSON: the unit's id must appear both as the segment and after the # of
  // the origin.
  r = Host("--json markup.xlf");
  EXPECT_NE(r.out.find("\"segment\": \"codes\",\n      \"origin\": \"markup.xlf#codes\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"state\": \"translated\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"state\": \"needs-review-translation\""), std::string::npos);
}

TEST(ReferenceHost, ProjectFileFoundUpwardAndOverriddenByTheCommandLine) {
  // The project file is one folder up, so a run from here finds it only by searching upward.
  // Relative paths in the arguments, such as ../words.txt, start from this folder.
  const std::string sub = KORVO_FIXTURES "/project/sub";
  struct Case {
    const char* args;
    const char* out;
  } cases[] = {
      // The project's word list, its exclusions and its accelerator.
      {"job.tsv", "job.tsv:1:39: zzyzxq\n"},
      {"--no-exclude job.tsv", "job.tsv:1:39: zzyzxq\njob.tsv:2:5: QWERZX2\njob.tsv:2:13: abc1x\n"},
      {"--no-config job.tsv",
       "job.tsv:1:17: blorfik\njob.tsv:1:25: qwerzx\njob.tsv:1:32: Qwerzx\n"
       "job.tsv:1:39: zzyzxq\n"},
      {"--no-config --words=../words.txt --exclude=uppercase job.tsv",
       "job.tsv:1:39: zzyzxq\njob.tsv:2:13: abc1x\n"},
      {"--config ../.korvo.toml --words ../words.txt job.tsv", "job.tsv:1:39: zzyzxq\n"},
  };
  // The case with --exclude=uppercase shows that the option replaces the set of exclusions instead
  // of adding to it: abc1x, left out under --no-config alone, is now reported, while QWERZX2 stays
  // out.
  for (const auto& c : cases) {
    TRun r = HostIn(sub, c.args);
    EXPECT_EQ(r.status, 1) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
}

TEST(ReferenceHost, SettingsOfARunLeaveTheStoredFilesAlone) {
  StoreSettings(1, 0, u"blorfik\r\n");
  const std::string folder = Scratch() + "/Korvo/";
  // Both files are read before the run and compared byte for byte afterwards. The run has settings
  // of its own, from the project file and the command line, which must not be written back.
  const std::string record = Slurp(folder + "KorvoQASpellerF1.cfg");
  const std::string words = Slurp(folder + "KorvoQASpellerF1.cfg.items");
  TRun r = HostIn(KORVO_FIXTURES "/project/sub", "--exclude=uppercase job.tsv");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Slurp(folder + "KorvoQASpellerF1.cfg"), record);
  EXPECT_EQ(Slurp(folder + "KorvoQASpellerF1.cfg.items"), words);
  // The job's own folder is gone afterwards.
  for (const auto& entry : std::filesystem::directory_iterator(Scratch())) {
    // The scratch folder is the host's temporary folder, so a job folder left behind would show up
    // here with this prefix.
    EXPECT_EQ(entry.path().filename().string().rfind("korvo-host-", 0), std::string::npos)
        << entry.path();
  }
}

TEST(ReferenceHost, BadSettingsAreUsageOrInputErrors) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--exclude=digits,bogus job.tsv", "--exclude: unknown exclusion 'bogus'"},
      {"--placeholders=perl job.tsv", "--placeholders: unknown placeholder kind 'perl'"},
      {"--accelerator=ab job.tsv", "--accelerator takes one punctuation character"},
      {"--words=missing.txt job.tsv", "missing.txt: cannot read the word list"},
      {"--words=broken.po job.tsv", ""},
      {"--config=broken.po job.tsv", "broken.po:"},
      {"--suggest=0 job.tsv", "--suggest takes a number from 1 to 100"},
      {"--output=xml job.tsv", "--output takes text, tsv, json, sarif or github"},
      {"--sort job.tsv", "--sort takes file or word"},
      {"--no-fuzzy=yes job.tsv", "--no-fuzzy takes no value"},
      {"--plugin", "--plugin needs a value"},
      {"- ", "-: standard input needs --format"},
  };
  for (const auto& c : cases) {
    // The plug-in path comes first, so the case that ends in a bare --plugin has nothing after it
    // to take as a value. Settings must be refused before the missing library is noticed.
    TRun r = Host(std::string("--plugin /nonexistent/plugin.so ") + c.args);
    if (*c.message == 0) continue;
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(ReferenceHost, StandardInputInEachFormat) {
  struct Case {
    const char* format;
    const char* input;
    const char* out;
  } cases[] = {
      {"tsv", "1\ta\tena qwerzx\n", "-:1:9: qwerzx\n"},
      {"po", "msgid \"a\"\nmsgstr \"ena qwerzx\"\n", "-:2:13: qwerzx\n"},
      {"xliff",
       "<xliff version=\"1.2\"><file><body><trans-unit id=\"u\"><source>a</source>"
       "<target>qwerzx</target></trans-unit></body></file></xliff>",
       "-:1:79: qwerzx\n"},
  };
  for (const auto& c : cases) {
    // A lone dash means standard input and also stands as the file name in the findings. It has no
    // extension to tell the format, so the format must be given.
    TRun r = HostIn(KORVO_FIXTURES, std::string("--format=") + c.format + " -", c.input);
    EXPECT_EQ(r.status, 1) << c.format << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.format;
  }
}

TEST(ReferenceHost, SuggestionsComeFromTheSameDictionary) {
  TRun r = HostIn(KORVO_FIXTURES, "--format=tsv --suggest=1 -", "1\ta\tVelika hiiša\n");
  EXPECT_EQ(r.status, 1) << r.err;
  // A limit of 1 keeps just the first suggestion; the bare option below gives both.
  EXPECT_EQ(r.out, "-:1:12: hiiša -> hiša\n");
  r = HostIn(KORVO_FIXTURES, "--format=tsv --suggest --output=github -", "1\ta\thiiša\n");
  // Columns count characters and not bytes: hiiša has 5 characters but 6 bytes in UTF-8, so it
  // starts at 5 and the end column, one past the word, is 10.
  EXPECT_EQ(r.out,
            "::warning file=-,line=1,col=5,endColumn=10,title=Unknown word::Unknown word: hiiša "
            "(suggestions: hiša, hašiša)\n");
}

TEST(ReferenceHost, VersionNamesHostAndPlugin) {
  TRun r = Host("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  // The output must begin with the host's version, directly followed by the plug-in line.
  EXPECT_EQ(r.out.rfind("korvo-host " KORVO_VERSION "\nplug-in ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("KorvoQASpellerH_sl_SI.so: version " KORVO_VERSION), std::string::npos);
  // A missing plug-in is no obstacle here: it is named on standard output as not found.
  r = Host("--plugin=/nonexistent/plugin.so --version");
  EXPECT_NE(r.out.find("/nonexistent/plugin.so: not found"), std::string::npos) << r.out;
}

// A job of many chunks: the texts are converted and masked ahead on other threads while the
// host sends them in order, skipping fuzzy entries; every finding keeps its place, with and
// without the 8-bit calls.
TEST(ReferenceHost, AJobOfManyChunksKeepsEveryFindingInPlace) {
  std::string po, expected;
  // Line number at which the next entry starts, kept in step with the text as it is built.
  std::size_t line = 1;
  for (int i = 0; i < 3000; ++i) {
    std::string word = "qwz";
    // Writes i as three base-20 digits in the letters a to t, lowest first: 47 gives hca. As 20
    // cubed is 8000, all 3000 words differ, and a misplaced finding cannot pass for another.
    for (int v = i, k = 0; k < 3; ++k, v /= 20) word += static_cast<char>('a' + v % 20);
    // Every third entry is fuzzy and must not be reported, but its flag line still moves all later
    // entries down by one.
    if (i % 3 == 0) {
      po += "#, fuzzy\n";
      ++line;
    }
    po += "msgid \"a" + std::to_string(i) + "\"\nmsgstr \"Datote_ka " + word + "\"\n\n";
    if (i % 3 != 0) expected += "-:" + std::to_string(line + 1) + ":19: " + word + "\n";
    line += 3;
  }
  for (const char* args : {"--format=po --no-fuzzy --accelerator=_ -",
                           "--format=po --no-fuzzy --accelerator=_ --ansi -"}) {
    TRun r = HostIn(KORVO_FIXTURES, args, po);
    EXPECT_EQ(r.status, 1) << args << ": " << r.err;
    // A plain comparison with a cut excerpt keeps a failure readable, where EXPECT_EQ would print
    // both texts of 2000 lines.
    EXPECT_TRUE(r.out == expected) << args << ": " << r.out.substr(0, 400);
  }
}
