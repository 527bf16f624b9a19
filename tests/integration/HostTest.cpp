// korvo-host driving the built library on fixture files of each format.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/System.h"
#include "platform/Text.h"

namespace {

struct TRun {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Tests run in parallel processes: each has a temporary folder (and so stored settings) of its
// own.
std::string Scratch() {
  static const std::string scratch = [] {
    const std::u16string folder = Norvik::Platform::GetTempFolder() + u"host-test-" +
                                  Norvik::Platform::Utf8ToUtf16(std::to_string(getpid()));
    Norvik::Platform::ForceDirectories(folder);
    return Norvik::Platform::NativePath(folder);
  }();
  return scratch;
}

TRun Host(const std::string& args) {
  const std::string scratch = Scratch();
  const std::string out = scratch + "/out.txt", err = scratch + "/err.txt";
  // Stored settings of these jobs stay in the scratch folder.
  const std::string command = "cd " KORVO_FIXTURES " && TMPDIR=" + scratch + " " KORVO_HOST " " +
                              args + " >" + out + " 2>" + err;
  TRun run;
  int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

// The folder of the host and the plug-in beside it, with its final slash.
std::string BinFolder() {
  const std::string host = KORVO_HOST;
  return host.substr(0, host.find_last_of('/') + 1);
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(ReferenceHost, InfoPrintsTheDeclaration) {
  TRun r = Host("--info");
  EXPECT_EQ(r.status, 0) << r.err;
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
    TRun r = Host(c.file);
    EXPECT_EQ(r.status, 1) << c.file << ": " << r.err;
    for (const char* line : c.lines) {
      if (line != nullptr) {
        EXPECT_TRUE(HasLine(r.out, line)) << c.file << "\n" << r.out;
      }
    }
  }
}

TEST(ReferenceHost, JsonOutput) {
  TRun r = Host("--json job.xlf");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("{\"word\": \"blorfik\", \"segment\": \"greeting\", \"origin\": "
                       "\"job.xlf#greeting\"}"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.front(), '[');
  EXPECT_EQ(Host("--json empty.tsv").out, "[]\n");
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
  const std::string folder = Scratch() + "/Korvo";
  Norvik::Platform::ForceDirectories(Norvik::Platform::Utf8ToUtf16(folder));
  std::string record(256, '\0');
  record[0] = static_cast<char>(0xA5);
  record[1] = 0x5A;
  record[4] = static_cast<char>(mode);
  record[8] = 6;
  record[12] = static_cast<char>(options);
  std::ofstream(folder + "/KorvoQASpellerF1.cfg", std::ios::binary) << record;
  std::string bytes;
  for (char16_t u : words) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  std::ofstream(folder + "/KorvoQASpellerF1.cfg.items", std::ios::binary) << bytes;
}

}  // namespace

TEST(ReferenceHost, RememberedFalseAlarmsAreLeftOut) {
  StoreSettings(0, 7, u"qwerzx\r\n");
  TRun r = Host("job.tsv");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "blorfik\t1\tjob.tsv:1\n");
  // Nobody reviewed anything: the stored files stay as they were.
  std::ifstream items(Scratch() + "/Korvo/KorvoQASpellerF1.cfg.items", std::ios::binary);
  std::stringstream content;
  content << items.rdbuf();
  EXPECT_EQ(content.str(), std::string("q\0w\0e\0r\0z\0x\0\r\0\n\0", 16));
}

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
    TRun r = Host("caps.tsv");
    EXPECT_EQ(r.out, c.out) << int(c.options) << r.err;
  }
}
