// Origins of PO texts in every layout the grammar allows. Each file is first accepted by msgfmt
// itself, so the layouts are real ones; every reported text must carry the line (and column) of
// the string where it stands.

#include <gtest/gtest.h>

#include "tools/host/HostInput.h"

#ifdef KORVO_HOST_FULL_FORMATS
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"

using namespace KorvoHost;

namespace {

// Put before each body. The Plural-Forms literal is split in two here but makes one line of the
// file, and its four forms are what the plural case with msgstr[0] to msgstr[3] needs.
const char kHeader[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: test 1.0\\n\"\n"
    "\"Report-Msgid-Bugs-To: \\n\"\n"
    "\"PO-Revision-Date: 2024-01-01 00:00+0000\\n\"\n"
    "\"Last-Translator: A <a@example.org>\\n\"\n"
    "\"Language-Team: Slovenian <sl@example.org>\\n\"\n"
    "\"Language: sl\\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Plural-Forms: nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || "
    "n%100==4 ? 2 : 3);\\n\"\n"
    "\n";
// Twelve lines of text and the blank one. It must change with kHeader, as each expected line is
// compared after adding it.
constexpr std::size_t kHeaderLines = 13;  // the body's first line is line 14

// One segment the reader should report. Ids number the entries without the header, and an
// untranslated entry uses up its number without giving a segment; plural forms add their index, as
// in 1[2].
struct TExpected {
  std::string id;
  std::u16string target;
  // The line of the first piece that is not empty, which can lie below the msgstr keyword.
  std::size_t line;                // in the body, from 1
  // Offsets count UTF-16 units of the target. Columns start at 1 and name the character after the
  // opening quote: in msgstr "Odpri" the quote is column 8 and the text column 9. A tab counts as
  // one column.
  std::vector<TTextPlace> places;  // offsets and body lines and columns of each piece
};

// Made once per process, on the first call; the process id in its name keeps runs at the same time
// apart.
std::string Folder() {
  static const std::string folder = [] {
    const std::u16string f = Norvik::Platform::GetTempFolder() + u"po-layout-" +
                             Norvik::Platform::Utf8ToUtf16(std::to_string(getpid()));
    Norvik::Platform::ForceDirectories(f);
    return Norvik::Platform::NativePath(f);
  }();
  return folder;
}

// Returns the path even when the file can't be opened; the failed expectation is recorded and the
// caller goes on.
std::string Write(const std::string& name, const std::string& text) {
  const std::string path = Folder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f != nullptr) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

// msgfmt's verdict on the file (it writes one catalogue per domain into the scratch folder).
int Msgfmt(const std::string& path) {
  // The cd makes msgfmt leave its catalogues and log in the scratch folder, so the path has to be
  // absolute. The quotes keep paths with spaces in one piece.
  const std::string command =
      "cd '" + Folder() + "' && msgfmt --check '" + path + "' >msgfmt.log 2>&1";
  const int raw = std::system(command.c_str());
  // system() gives a wait status, not an exit code. A shell that can't find msgfmt exits with 127,
  // so a missing tool fails the test too; -1 stands for an end by a signal.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

TEST(PoOrigins, EveryLayoutOfTheGrammar) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<TExpected> expected;
  } cases[] = {
      {"tab after keywords",
       "msgid\t\"Open\"\nmsgstr\t\"Odpri\"\n",
       {{"1", u"Odpri", 2, {{0, 2, 9}}}}},
      {"indented keywords",
       "  msgid \"Open\"\n\tmsgstr  \"Odpri\"\n",
       {{"1", u"Odpri", 2, {{0, 2, 11}}}}},
      {"continuation lines",
       "msgid \"\"\n\"Open \"\n\"file\"\nmsgstr \"\"\n\"Odpri \"\n   \"datoteko\"\n",
       {{"1", u"Odpri datoteko", 5, {{0, 5, 2}, {6, 6, 5}}}}},
      {"strings side by side and a blank line inside a string list",
       "msgid \"Open\" \" file\"\nmsgstr \"Odpri\" \" datoteko\"\n\n\" zdaj\"\n",
       {{"1", u"Odpri datoteko zdaj", 2, {{0, 2, 9}, {5, 2, 17}, {14, 4, 2}}}}},
      {"contexts",
       "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Odpri\"\n\n"
       "msgctxt \"button\"\nmsgid \"Open\"\nmsgstr \"Odpiranje\"\n",
       {{"1", u"Odpri", 3, {{0, 3, 9}}}, {"2", u"Odpiranje", 7, {{0, 7, 9}}}}},
      {"plurals, with blanks around the brackets",
       "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d datoteka\"\n"
       "msgstr[1] \"%d datoteki\"\nmsgstr [2] \"%d datoteke\"\nmsgstr[ 3 ]\n\"%d datotek\"\n",
       {{"1[0]", u"%d datoteka", 3, {{0, 3, 12}}},
        {"1[1]", u"%d datoteki", 4, {{0, 4, 12}}},
        {"1[2]", u"%d datoteke", 5, {{0, 5, 13}}},
        {"1[3]", u"%d datotek", 7, {{0, 7, 2}}}}},
      {"comments of every kind, fuzzy, previous and obsolete entries",
       "# translator's comment with msgstr \"decoy\"\n#. extracted\n#: src/a.c:10\n"
       "#, fuzzy\n#| msgctxt \"old\"\n#| msgid \"Opn\"\n#| \"more\"\nmsgid \"Open\"\n"
       "msgstr \"Odpri\"\n\n"
       "msgid \"Save\"\nmsgstr \"\"\n\n"
       "msgid \"Close\"\nmsgstr \"Zapri\"\n\n"
       "#~ msgid \"Old\"\n#~ msgstr \"Staro\"\n\n"
       "#~| msgid \"Older\"\n#~ msgid \"Oldest\"\n#~ msgstr \"\"\n#~ \"Najstarejše\"\n",
       {{"1", u"Odpri", 9, {{0, 9, 9}}}, {"3", u"Zapri", 15, {{0, 15, 9}}}}},
      {"several domains",
       "domain \"first\"\nmsgid \"Open\"\nmsgstr \"Odpri\"\n\n"
       "domain \"second\"\nmsgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
       "msgid \"Open\"\nmsgstr \"Odpiranje\"\n\n"
       "msgid \"Close\"\nmsgstr \"Zapri\"\n",
       {{"1", u"Odpri", 3, {{0, 3, 9}}},
        {"2", u"Odpiranje", 10, {{0, 10, 9}}},
        {"3", u"Zapri", 13, {{0, 13, 9}}}}},
      {"escapes, quotes and hashes inside strings",
       "msgid \"a \\\"#\\\" b\\n\"\nmsgstr \"x \\\"#\\\" y\\tz\\n\"\n",
       {{"1", u"x \"#\" y\tz\n", 2, {{0, 2, 9}}}}},
      {"columns count characters, not bytes",
       "msgid \"č\" \"š\"\nmsgstr \"ž\" \"šola\"\n",
       {{"1", u"žšola", 2, {{0, 2, 9}, {1, 2, 13}}}}},
      {"line breaks written as CR LF",
       "msgid \"Open\"\r\nmsgstr \"Odpri\"\r\n\r\nmsgid \"Close\"\r\nmsgstr \"Zapri\"\r\n",
       {{"1", u"Odpri", 2, {{0, 2, 9}}}, {"2", u"Zapri", 5, {{0, 5, 9}}}}},
      {"a backslash at the end of a line joins it to the next, in strings, keywords and "
       "comments",
       "msgid \"Open \\\nfile\"\nmsgstr \"Odpri \\\ndatoteko\"\n\n"
       "# comment \\\nmsgid \"Hidden\"\nmsgid \"Close\"\nmsg\\\nstr \\\n  \"Zapri\"\n",
       {{"1", u"Odpri datoteko", 3, {{0, 3, 9}}}, {"2", u"Zapri", 11, {{0, 11, 4}}}}},
      {"an empty first string",
       "msgid \"Open\"\nmsgstr \"\" \"\"\n\"\"\n\"Odpri\"\n",
       {{"1", u"Odpri", 4, {{0, 4, 2}}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = kHeader + c.body;
    const std::string path = Write("layout-" + std::to_string(++n) + ".po", text);
    // Stops the whole test: a layout msgfmt refuses would prove nothing about the reader.
    ASSERT_EQ(Msgfmt(path), 0) << "msgfmt refuses the fixture " << path;
    std::vector<THostSegment> s;
    TInputError e;
    ASSERT_TRUE(ReadPo(path, s, e)) << e.Message;
    // The loop below indexes the expected list by the segments read, so the counts must agree
    // first.
    ASSERT_EQ(s.size(), c.expected.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      const TExpected& x = c.expected[i];
      EXPECT_EQ(s[i].Id, x.id);
      EXPECT_EQ(s[i].Target, x.target);
      EXPECT_EQ(s[i].Line, x.line + kHeaderLines) << x.id;
      EXPECT_EQ(s[i].Origin, path + ":" + std::to_string(x.line + kHeaderLines));
      ASSERT_EQ(s[i].TargetPlaces.size(), x.places.size()) << x.id;
      for (std::size_t k = 0; k < x.places.size(); ++k) {
        EXPECT_EQ(s[i].TargetPlaces[k].Offset, x.places[k].Offset) << x.id << " piece " << k;
        EXPECT_EQ(s[i].TargetPlaces[k].Line, x.places[k].Line + kHeaderLines) << x.id << " " << k;
        EXPECT_EQ(s[i].TargetPlaces[k].Column, x.places[k].Column) << x.id << " piece " << k;
      }
    }
  }
}

// The bytes E8, B9 and BE are three letters in Latin-2 and not valid UTF-8, so the reader has to
// follow the charset of the header.
TEST(PoOrigins, EightBitCharsetsCountBytesAsCharacters) {
  const std::string text =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-2\\n\"\n\n"
      "msgid \"yes\"\nmsgstr \"\xE8\" \"\xB9\xBE\"\n";
  const std::string path = Write("latin2-columns.po", text);
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadPo(path, s, e)) << e.Message;
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Target, u"čšž");
  ASSERT_EQ(s[0].TargetPlaces.size(), 2u);
  EXPECT_EQ(s[0].TargetPlaces[1].Offset, 1u);
  // The first letter is at column 9, its closing quote at 10, a blank at 11 and the next opening
  // quote at 12.
  EXPECT_EQ(s[0].TargetPlaces[1].Column, 13u);
  EXPECT_EQ(s[0].Origin, path + ":5");
}
#endif
