// korvo-host on hostile input and hostile output: every failure ends with a message naming the
// file, exit status 2 and nothing on standard output; a plug-in folder without its dictionary or
// spelling library is named on standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Result of one run. The status stays -1 when the shell did not exit normally, so it can match
// none of the codes the tests expect: 0 for nothing to report, 1 for findings, 2 for a failure.
struct TRun {
  int status = -1;
  std::string out, err;
};

// A file that does not exist reads as an empty string, which is what Host gets for standard output
// when the redirect sends it elsewhere.
std::string Slurp(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

const fs::path& Scratch() {
  // Set up on the first call and kept for the life of the process. The process number keeps
  // parallel tests apart, and the removal clears what an earlier process of the same number left.
  static const fs::path scratch = [] {
    const fs::path p = fs::temp_directory_path() / ("host-hostile-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p / "tmp");
    return p;
  }();
  return scratch;
}

// Binary mode keeps line ends, NULs and invalid UTF-8 exactly as given. The temporary stream
// closes at the end of the statement, so the file is complete before a following Host call reads
// it.
void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(Scratch() / name, std::ios::binary) << bytes;
}

// The host run in the scratch folder (so messages name the files as written here) through the
// shell, with Redirect appended to the command (default: stdout to a file).
TRun Host(const std::string& args, const std::string& redirect = "", const std::string& env = "") {
  const std::string out = (Scratch() / "out.txt").string(), err = (Scratch() / "err.txt").string();
  // With a caller's own redirect nothing creates this file, and without the removal the output of
  // the previous run would be taken for this one's. The error file needs no such step, because
  // every run truncates it.
  fs::remove(out);
  // The whole command later stands in double quotes, so paths and arguments may use single quotes
  // only, and a dollar sign meant for bash must be escaped. The env text comes right before the
  // host and may hold a variable assignment or a wrapper command such as timeout 60.
  const std::string command = "cd '" + Scratch().string() + "' && TMPDIR='" +
                              (Scratch() / "tmp").string() + "' " + env + " " KORVO_HOST " " +
                              args + " 2>'" + err + "' " +
                              (redirect.empty() ? ">'" + out + "'" : redirect);
  TRun run;
  // std::system uses sh, which strips the outer quotes and starts bash; the tests need bash for
  // process substitution and PIPESTATUS.
  const int raw = std::system(("bash -c \"" + command + "\"").c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

std::string Deep(int levels) {
  std::string text =
      "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"1\"><source>s</source><target>";
  for (int i = 0; i < levels; ++i) text += "<g>";
  text += "qwerzx";
  for (int i = 0; i < levels; ++i) text += "</g>";
  return text + "</target></trans-unit></body></file></xliff>\n";
}

std::string Xliff(const std::string& doctype, const std::string& target) {
  return "<?xml version=\"1.0\"?>\n" + doctype +
         "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"t1\"><source>s</source><target>" +
         target + "</target></trans-unit>\n</body></file></xliff>\n";
}

}  // namespace

TEST(HostHostile, BadInputEndsWithTheFileNamedAndExitTwo) {
  Write("job.tsv", "1\tHello\tqwerzx\n");
  Write("deep.xlf", Deep(30000));
  // The explicit length is needed because a plain literal would end at the NUL: 6 bytes for the
  // first line and 8 for the second, NUL included, make 14.
  Write("nul.tsv", std::string("1\ta\tb\n2\tc\td\0e\n", 14));
  // This file holds no NUL byte, only the escape for one, so it passes the byte check and has to
  // be caught when the escape is decoded. The character reference in nul.xlf does the same for
  // XML.
  Write("nul.po", "msgid \"a\"\nmsgstr \"qwerzx\\000blorfik\"\n");
  Write("nul.xlf", Xliff("", "qwerzx&#0;blorfik"));
  Write("laughs.xlf", Xliff("<!DOCTYPE xliff [<!ENTITY a \"&a;\">]>\n", "&a;"));
  Write("ansi.tsv", "1\tx\tčaj qwerzx\n");
  struct Case {
    std::string args, env;
    std::string message;
  } cases[] = {
      {"--format tsv /dev/zero", "", "korvo-host: /dev/zero:1: NUL byte in the file"},
      {"--format po /dev/zero", "", "korvo-host: /dev/zero:1: NUL byte in the file"},
      {"--format xliff /dev/zero", "", "korvo-host: /dev/zero:1: NUL byte in the file"},
      {"deep.xlf", "", "korvo-host: deep.xlf:2: elements nested more than 1000 levels deep"},
      {"nul.tsv", "", "korvo-host: nul.tsv:2: NUL byte in the file"},
      {"nul.po", "", "korvo-host: nul.po:2: NUL character (\\000) in a text"},
      {"nul.xlf", "", "korvo-host: nul.xlf:3: NUL character (&#0;) in a text"},
      {"laughs.xlf", "", "korvo-host: laughs.xlf:4: entity &a; refers to itself"},
      {"--function 7 job.tsv", "",
       "korvo-host: the plug-in declares no function 7 (it declares: 1)"},
      {"--function 0 job.tsv", "", "korvo-host: the plug-in declares no function 0"},
      {"--ansi ansi.tsv", "LC_ALL=C",
       "korvo-host: ansi.tsv:1: the text has characters the system code page cannot represent"},
  };
  // /dev/zero never ends, so those cases finish only if the host stops at a NUL instead of reading
  // the input to its end first.
  for (const Case& c : cases) {
    TRun r = Host(c.args, "", c.env);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    // Searching backwards from position 0 tests for a prefix: the message must open the error
    // output, but more text may follow it.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
  // What the refusals are not about still works: ASCII under --ansi, a sane depth, function 1.
  Write("ascii.tsv", "1\tx\tcaj qwerzx\n");
  // The same locale that refused the accented letter above accepts plain ASCII. Status 1 means the
  // job ran and found words.
  TRun ascii = Host("--ansi --output=tsv --sort=word ascii.tsv", "", "LC_ALL=C");
  EXPECT_EQ(ascii.status, 1) << ascii.err;
  EXPECT_EQ(ascii.out, "caj\t1\tascii.tsv:1\nqwerzx\t1\tascii.tsv:1\n");
  // 100 g elements inside xliff, file, body, trans-unit and target make a depth of 105, well under
  // the limit of 1000.
  Write("nested.xlf", Deep(100));
  TRun nested = Host("--function 1 --output=tsv --sort=word nested.xlf");
  EXPECT_EQ(nested.status, 1) << nested.err;
  EXPECT_EQ(nested.out, "qwerzx\t1\tnested.xlf#1\n");
}

TEST(HostHostile, EntitiesAndEncodingsReachTheChecker) {
  Write("entity.xlf", Xliff("<!DOCTYPE xliff [\n<!ENTITY name \"qwerzx\">\n"
                            "<!ENTITY out SYSTEM \"/etc/hostname\">\n]>\n",
                            "&name; &out;"));
  TRun r = Host("--output=tsv --sort=word entity.xlf");
  EXPECT_EQ(r.status, 1) << r.err;
  // The internal entity is expanded before the check and its word is reported, while the external
  // one adds no finding.
  EXPECT_EQ(r.out, "qwerzx\tt1\tentity.xlf#t1\n");
  EXPECT_NE(r.err.find("korvo-host: warning: entity.xlf: entity &out; refers to an outside file, "
                       "which is never read; left as written"),
            std::string::npos)
      << r.err;

  // A little-endian byte order mark, then each character followed by a zero byte. This is valid
  // UTF-16 only because the text is pure ASCII. The XML declaration names no encoding, so the mark
  // is the only sign of it.
  std::string utf16 = "\xFF\xFE";
  for (char c : Xliff("", "qwerzx blorfik")) {
    utf16 += c;
    utf16 += '\0';
  }
  Write("wide.xlf", utf16);
  TRun wide = Host("--output=tsv --sort=word wide.xlf");
  EXPECT_EQ(wide.status, 1) << wide.err;
  EXPECT_EQ(wide.out, "blorfik\tt1\twide.xlf#t1\nqwerzx\tt1\twide.xlf#t1\n");

  // Byte E8 is č in ISO-8859-2. It stands in both the id and the text, so both must come out
  // converted to UTF-8.
  Write("latin2.xlf",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<xliff version=\"1.2\"><file><body>\n"
        "<trans-unit id=\"\xE8\"><source>s</source><target>\xE8qwerzx</target></trans-unit>\n"
        "</body></file></xliff>\n");
  TRun latin2 = Host("--output=tsv --sort=word latin2.xlf");
  EXPECT_EQ(latin2.status, 1) << latin2.err;
  EXPECT_EQ(latin2.out, "čqwerzx\tč\tlatin2.xlf#č\n");

  Write("bom.po",
        "\xEF\xBB\xBFmsgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"a\"\nmsgstr \"qwerzx\"\n");
  TRun bom = Host("--output=tsv --sort=word bom.po");
  EXPECT_EQ(bom.status, 1) << bom.err;
  EXPECT_EQ(bom.out, "qwerzx\t1\tbom.po:5\n");
}

TEST(HostHostile, WriteErrorsExitTwoWithAMessage) {
  Write("job.tsv", "1\tHello\tqwerzx\n");
  // Each write to /dev/full fails for lack of space. The job has findings, but the failed write
  // must turn status 1 into 2.
  TRun full = Host("job.tsv", ">/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "korvo-host: cannot write the results: No space left on device\n");
  for (const char* args : {"--info", "--help", "--version"}) {
    TRun r = Host(args, ">/dev/full");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err, "korvo-host: cannot write the results: No space left on device\n") << args;
  }

  // More results than a pipe holds, to a reader that has gone.
  std::string many;
  // The two added letters give 676 different words; i = 27 ends in bb. A result line has at least
  // 23 bytes, so the output passes 460,000 bytes, far beyond the usual 64 KiB of a Linux pipe.
  for (int i = 0; i < 20000; ++i) {
    many += std::to_string(i) + "\tx\tqwerzx" + std::string(1, static_cast<char>('a' + i % 26)) +
            std::string(1, static_cast<char>('a' + i / 26 % 26)) + "\n";
  }
  Write("many.tsv", many);
  // The reader exits at once, and PIPESTATUS[0] passes on the host's status instead of the
  // reader's. The backslash keeps the outer sh from expanding it before bash does.
  TRun closed = Host("--no-progress many.tsv", "| true; exit \\${PIPESTATUS[0]}");
  // A process killed by SIGPIPE would show here as 141, so 2 proves that the host saw the failed
  // write and ended by itself.
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.err, "korvo-host: cannot write the results: Broken pipe\n");
}

TEST(HostHostile, OutputStaysParseableWhateverTheBytes) {
  // An id with a tab and one that is not UTF-8, in a file whose name is not UTF-8 either.
  Write("odd\xFF.tsv", "a\\tb\tx\tqwerzx\nid\xFE\tx\tblorfik\n");
  TRun text = Host("--output=tsv --sort=word 'odd\xFF.tsv'");
  EXPECT_EQ(text.status, 1) << text.err;
  // TSV output passes the invalid bytes through unchanged and escapes the tab again, so each line
  // keeps its three fields.
  EXPECT_EQ(text.out, "blorfik\tid\xFE\todd\xFF.tsv:2\nqwerzx\ta\\tb\todd\xFF.tsv:1\n");
  TRun json = Host("--json 'odd\xFF.tsv'");
  EXPECT_EQ(json.status, 1) << json.err;
  // JSON must be valid Unicode, so the stray byte FF becomes U+FFFD, the bytes EF BF BD.
  EXPECT_NE(json.out.find("\"segment\": \"a\\tb\",\n      \"origin\": \"odd\xEF\xBF\xBD.tsv:1\""),
            std::string::npos)
      << json.out;
  // A strict parser takes the document.
  Write("check.py",
        "import json, sys\n"
        "data = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8', 'strict'))\n"
        "assert [d['segment'] for d in data['findings']] == ['a\\tb', 'id\\ufffd'], data\n");
  // Reads the output file left by the JSON run above; another Host call in between would replace
  // it.
  const std::string command = "python3 '" + (Scratch() / "check.py").string() + "' '" +
                              (Scratch() / "out.txt").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << json.out;
}

TEST(HostHostile, APluginFolderWithoutItsCompanionsIsNamed) {
  const fs::path plugin = fs::path(KORVO_HOST).parent_path() / "KorvoQASpellerH_sl_SI.so";
  const fs::path lonely = Scratch() / "lonely";
  fs::create_directories(lonely);
  // Only the library is copied, so its companions are missing from the new folder. Overwriting
  // lets the test be repeated within one process, where the scratch folder still exists.
  fs::copy_file(plugin, lonely / plugin.filename(), fs::copy_options::overwrite_existing);
  Write("job.tsv", "1\tHello\tqwerzx\n");
  const std::string arg = "--plugin '" + (lonely / plugin.filename()).string() + "'";
  TRun r = Host(arg + " job.tsv");
  // Missing companions are warnings and not failures: the job still runs, and the word counts as a
  // finding.
  EXPECT_EQ(r.status, 1) << r.err;
  for (const char* what : {"spelling library", "dictionary", "affix file"}) {
    EXPECT_NE(r.err.find(std::string("korvo-host: warning: the plug-in's ") + what + " " +
                         lonely.string() + "/"),
              std::string::npos)
        << what << "\n"
        << r.err;
  }
  EXPECT_NE(r.err.find("sl_SI.dic is missing: every word will be reported as unknown"),
            std::string::npos)
      << r.err;
  TRun info = Host(arg + " --info");
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("Spelling library: " + lonely.string() +
                          "/libhunspelldll.so (missing)\n"
                          "Dictionary: " +
                          lonely.string() +
                          "/sl_SI.dic (missing)\n"
                          "Affix file: " +
                          lonely.string() + "/sl_SI.aff (missing)\n"),
            std::string::npos)
      << info.out;
  // The complete folder beside the host: nothing to warn about.
  TRun complete = Host("job.tsv");
  EXPECT_EQ(complete.err.find("warning"), std::string::npos) << complete.err;
}

// A pipe gives its bytes once: what the host read is what places the findings, and a second
// read would wait for a writer that never comes. A process substitution of each format.
TEST(HostHostile, InputThatCanBeReadOnlyOnceIsPlacedFromWhatWasRead) {
  Write("once.tsv", "1\tHello\tqwerzx in blorfik\n");
  Write("once.po",
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgid \"Hello\"\nmsgstr \"qwerzx\"\n");
  Write("once.xlf", Xliff("", "qwerzx"));
  struct Case {
    const char* format;
    const char* file;
    const char* places;  // what follows the pipe's name on each line
  } cases[] = {
      {"tsv", "once.tsv", ":1:9: qwerzx\n:1:19: blorfik\n"},
      {"po", "once.po", ":6:9: qwerzx\n"},
      {"xliff", "once.xlf", ":3:47: qwerzx\n"},
  };
  for (const Case& c : cases) {
    // A pipe's name has no extension, hence the explicit format. If the host did wait on a second
    // read, timeout would end it with status 124 and the status check would fail instead of the
    // test hanging.
    TRun r = Host(std::string("--format ") + c.format + " <(cat " + c.file + ")", "", "timeout 60");
    EXPECT_EQ(r.status, 1) << c.format << ": " << r.err;
    std::string places;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind("/dev/fd/", 0), 0u) << line;
      // The descriptor number in the name can vary, so everything before the first colon is cut:
      // /dev/fd/63:1:9: qwerzx becomes :1:9: qwerzx.
      places += line.substr(line.find(':')) + "\n";
    }
    EXPECT_EQ(places, c.places) << c.format;
  }
}
