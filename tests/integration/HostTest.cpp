// korvo-host driving the built library on fixture files of each format.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/System.h"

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

TRun Host(const std::string& args) {
  static const std::string scratch =
      Norvik::Platform::NativePath(Norvik::Platform::GetTempFolder()) + "host-test";
  Norvik::Platform::ForceDirectories(Norvik::Platform::GetTempFolder() + u"host-test");
  // Tests run in parallel processes: each keeps its own output files.
  const std::string tag = std::to_string(getpid());
  const std::string out = scratch + "/out-" + tag + ".txt", err = scratch + "/err-" + tag + ".txt";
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
            "Function 1: Slovenian\n");
}

TEST(ReferenceHost, ReportsEachOccurrenceWithIdAndOrigin) {
  struct Case {
    const char* file;
    const char* lines[3];
  } cases[] = {
      {"job.tsv", {"blorfik\t1\tjob.tsv:1", "qwerzx\t1\tjob.tsv:1", "qwerzx\t2\tjob.tsv:2"}},
      {"job.po", {"qwerzx\t1\tjob.po:5", nullptr, nullptr}},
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
