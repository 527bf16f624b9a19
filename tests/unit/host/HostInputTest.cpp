/*
 * Checks that the readers for tab-separated, PO and XLIFF input turn a bilingual file into the
 * same kind of segment: an id, a source, a target and an origin for messages. The TSV and XLIFF
 * readers are given text together with a file name that they use only for reporting, while the PO
 * reader needs a real file, which WriteScratch supplies. The failure tests expect a message that
 * starts with the file and, where there is one, the line, and a segment list that stays empty. The
 * PO and XLIFF reader tests are built only when KORVO_HOST_FULL_FORMATS is defined.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "tools/host/HostInput.h"

using namespace KorvoHost;

TEST(TsvReader, ReadsFieldsAndUndoesEscapes) {
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(
      ReadTsvText("\xEF\xBB\xBF"
                  "a1\tOne\\tTwo\tEna\\nDve\r\n\n7\tback\\\\slash\tčšž\n",
                  "f.tsv", s, e))
      << e.Message;
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].Id, "a1");
  EXPECT_EQ(s[0].Source, u"One\tTwo");
  EXPECT_EQ(s[0].Target, u"Ena\nDve");
  EXPECT_EQ(s[0].Origin, "f.tsv:1");
  EXPECT_EQ(s[1].Source, u"back\\slash");
  EXPECT_EQ(s[1].Target, u"čšž");
  EXPECT_EQ(s[1].Origin, "f.tsv:3");
}

TEST(TsvReader, MalformedLinesNameFileAndLineAndAddNothing) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1\ta\tb\n2\tonly two\n", "f.tsv:2: expected three tab-separated fields"},
      {"1\ta\tb\tc\n", "f.tsv:1: expected three tab-separated fields"},
      {"1\ta\\x\tb\n", "f.tsv:1: unknown escape \\x"},
      {"1\ta\tb\\\n", "f.tsv:1: backslash at the end of a field"},
      {"\ta\tb\n", "f.tsv:1: empty segment id"},
      {"1\t\xC3\x28\tb\n", "f.tsv:1: text is not valid UTF-8"},
      {"1\ta\t\xED\xA0\x80\n", "f.tsv:1: text is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    std::vector<THostSegment> s;
    TInputError e;
    EXPECT_FALSE(ReadTsvText(c.text, "f.tsv", s, e)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and lets the message go on after it.
    EXPECT_EQ(e.Message.rfind(c.message, 0), 0u) << e.Message;
    EXPECT_TRUE(s.empty());
  }
}

TEST(TsvReader, UnreadableFileIsAnError) {
  std::vector<THostSegment> s;
  TInputError e;
  EXPECT_FALSE(ReadTsv("/nonexistent/file.tsv", s, e));
  EXPECT_NE(e.Message.find("/nonexistent/file.tsv"), std::string::npos);
}

TEST(BilingualFile, FormatFromExtensionAndName) {
  // The extension is compared without case, and a dot in a folder name, as in dir.po/file, does
  // not count as one.
  EXPECT_EQ(FormatFromExtension("a/b.TSV"), TFormat::Tsv);
  EXPECT_EQ(FormatFromExtension("x.po"), TFormat::Po);
  EXPECT_EQ(FormatFromExtension("x.xlf"), TFormat::Xliff);
  EXPECT_EQ(FormatFromExtension("x.xliff"), TFormat::Xliff);
  EXPECT_FALSE(FormatFromExtension("x.docx").has_value());
  EXPECT_FALSE(FormatFromExtension("dir.po/file").has_value());
  EXPECT_EQ(FormatFromName("XLIFF"), TFormat::Xliff);
  EXPECT_FALSE(FormatFromName("csv").has_value());
}

#ifdef KORVO_HOST_FULL_FORMATS
namespace {

std::string WriteScratch(const std::string& name, const std::string& contents) {
  const std::string path =
      Norvik::Platform::NativePath(Norvik::Platform::GetTempFolder()) + "host-input-" + name;
  // Binary mode keeps line ends and bytes that are not UTF-8 as given, which the line numbers and
  // the charset test depend on. The path depends only on the name, so tests need different names
  // to keep their files apart.
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  std::fwrite(contents.data(), 1, contents.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace

TEST(PoReader, ReadsTranslatedEntriesWithPluralsAndLines) {
  const std::string path = WriteScratch("ok.po",
                                        "msgid \"\"\n"
                                        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                        "\n"
                                        "#: src/a.c:1\n"
                                        "msgid \"Open file\"\n"
                                        "msgstr \"Odpri datoteko\"\n"
                                        "\n"
                                        "msgid \"Untranslated\"\n"
                                        "msgstr \"\"\n"
                                        "\n"
                                        "#, fuzzy\n"
                                        "msgid \"%d file\"\n"
                                        "msgid_plural \"%d files\"\n"
                                        "msgstr[0] \"%d datoteka\"\n"
                                        "msgstr[1] \"%d datoteki\"\n"
                                        "\n"
                                        "#~ msgid \"Old\"\n"
                                        "#~ msgstr \"Staro\"\n");
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadPo(path, s, e)) << e.Message;
  // Of the five entries after the header, the untranslated and the obsolete one give nothing,
  // while the plural one gives a segment for each form. The fuzzy flag does not keep an entry out.
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].Source, u"Open file");
  EXPECT_EQ(s[0].Target, u"Odpri datoteko");
  EXPECT_EQ(s[0].Id, "1");
  EXPECT_EQ(s[0].Origin, path + ":6");
  // The untranslated entry yields no segment but uses up number 2, so the plural entry is 3 and
  // the brackets hold the form. Form 0 is paired with msgid and form 1 with msgid_plural.
  EXPECT_EQ(s[1].Id, "3[0]");
  EXPECT_EQ(s[1].Source, u"%d file");
  EXPECT_EQ(s[2].Id, "3[1]");
  EXPECT_EQ(s[2].Source, u"%d files");
  EXPECT_EQ(s[2].Target, u"%d datoteki");
  EXPECT_EQ(s[2].Origin, path + ":15");
}

TEST(PoReader, ConvertsTheDeclaredCharset) {
  // The three bytes are č, š and ž in ISO-8859-2 but are not valid UTF-8, so the text comes out
  // right only if the header's charset is applied.
  const std::string path =
      WriteScratch("latin2.po",
                   "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-2\\n\"\n\n"
                   "msgid \"yes\"\nmsgstr \"\xE8\xB9\xBE\"\n");
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadPo(path, s, e)) << e.Message;
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Target, u"čšž");
}

TEST(PoReader, SyntaxErrorsNameTheLine) {
  const std::string path =
      WriteScratch("bad.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n");
  std::vector<THostSegment> s;
  TInputError e;
  EXPECT_FALSE(ReadPo(path, s, e));
  // gettext's own message, with the file and the line where it noticed the fault.
  ASSERT_EQ(e.Message.rfind(path + ":", 0), 0u) << e.Message;
  EXPECT_TRUE(e.Message[path.size() + 1] == '4' || e.Message[path.size() + 1] == '5') << e.Message;
  EXPECT_TRUE(s.empty());
}

TEST(XliffReader, Version12WithInlineCodes) {
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadXliffText(
      "<?xml version=\"1.0\"?>\n"
      "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
      "<file source-language=\"en\" target-language=\"sl\" datatype=\"plaintext\" original=\"x\">"
      "<body>\n"
      "<trans-unit id=\"t1\"><source>Save <g id=\"1\">all</g></source>"
      "<target>Shrani <g id=\"1\">vse</g><x id=\"2\"/><ph id=\"3\">&lt;br/&gt;</ph> zdaj</target>"
      "</trans-unit>\n"
      "<trans-unit id=\"t2\"><source>Not yet</source></trans-unit>\n"
      "</body></file></xliff>\n",
      "a.xlf", s, e))
      << e.Message;
  // The second unit has no target and gives no segment. In the target below, x and ph each leave
  // one space beside the one written before zdaj, which makes three, while g leaves just its
  // content.
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Id, "t1");
  EXPECT_EQ(s[0].Source, u"Save all");
  // Each inline code is a word boundary; what ph holds is not text.
  EXPECT_EQ(s[0].Target, u"Shrani vse   zdaj");
  EXPECT_EQ(s[0].Origin, "a.xlf#t1");
}

TEST(XliffReader, Version20UnitsAndSegments) {
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadXliffText(
      "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"en\" "
      "trgLang=\"sl\"><file id=\"f1\">"
      "<unit id=\"u1\"><segment><source>One <pc id=\"1\">two</pc></source>"
      "<target>Ena <pc id=\"1\">dve</pc><ph id=\"2\"/><cp hex=\"00A0\"/>tri</target></segment>"
      "<segment id=\"s2\"><source>Four</source><target>Štiri</target></segment></unit>"
      "</file></xliff>",
      "b.xlf", s, e))
      << e.Message;
  ASSERT_EQ(s.size(), 2u);
  // A segment without an id of its own goes by its unit's id; one that has an id gets it added
  // after a slash. In the target, ph becomes a space and cp becomes the character its hex value
  // names.
  EXPECT_EQ(s[0].Id, "u1");
  EXPECT_EQ(s[0].Target, u"Ena dve \u00A0tri");
  EXPECT_EQ(s[1].Id, "u1/s2");
  EXPECT_EQ(s[1].Target, u"Štiri");
}

TEST(XliffReader, MalformedXmlNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<xliff>\n<file>\n<trans-unit id=\"1\"><source>a</source>\n</xliff>", "c.xlf:4:"},
      {"<html><body/></html>", "c.xlf: not an XLIFF file"},
      {"", "c.xlf:1:"},
  };
  for (const auto& c : cases) {
    std::vector<THostSegment> s;
    TInputError e;
    EXPECT_FALSE(ReadXliffText(c.text, "c.xlf", s, e));
    EXPECT_EQ(e.Message.rfind(c.message, 0), 0u) << e.Message;
  }
}
#endif
