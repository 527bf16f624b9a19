// The readers on input built to hurt: NUL characters, endless devices and pipes, nesting deeper
// than any stack, entities that expand forever or point outside, and the encodings XLIFF files
// are written in.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>

#include <csignal>
#include <thread>
#endif

#include "platform/System.h"
#include "tools/host/HostInput.h"

using namespace KorvoHost;

namespace {

// Writes the bytes exactly as given, NULs included: the length comes from contents.size() and
// binary mode leaves newlines alone. The process id keeps test processes running side by side from
// overwriting each other; within one process a repeated name is overwritten, and nothing here
// deletes the file.
std::string ScratchFile(const std::string& name, const std::string& contents) {
  const std::string path = Norvik::Platform::NativePath(Norvik::Platform::GetTempFolder()) +
                           "hostile-" + std::to_string(getpid()) + "-" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT_NE cannot be used in a function that returns a value, so the test goes on after a
  // failure and the null check below guards the write.
  EXPECT_NE(f, nullptr) << path;
  if (f != nullptr) {
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

// The limit is inclusive: 5000 bytes are refused at 4096 and read at 5000. A refused read leaves
// the text empty, not cut at the limit.
TEST(InputFile, RefusesAFileOverTheLimitByName) {
  const std::string path = ScratchFile("big.tsv", std::string(5000, 'a'));
  std::string text;
  TInputError e;
  EXPECT_FALSE(ReadWholeFile(path, text, e, TNulBytes::Refused, 4096));
  EXPECT_EQ(e.Message, path + ": the file is larger than 4096 bytes, the most the host reads");
  EXPECT_TRUE(text.empty());
  TInputError fine;
  EXPECT_TRUE(ReadWholeFile(path, text, fine, TNulBytes::Refused, 5000)) << fine.Message;
  EXPECT_EQ(text.size(), 5000u);
}

#ifndef _WIN32
TEST(InputFile, AnEndlessPipeStopsAtTheLimit) {
  // Once the read end is closed, the writer's next write fails; with SIGPIPE ignored it returns -1
  // and ends the loop instead of killing the test process.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([w = fds[1]] {
    const std::string chunk(4096, 'x');
    while (write(w, chunk.data(), chunk.size()) > 0) {
    }
    close(w);
  });
  const std::string path = "/dev/fd/" + std::to_string(fds[0]);
  std::string text;
  TInputError e;
  EXPECT_FALSE(ReadWholeFile(path, text, e, TNulBytes::Refused, 1024 * 1024));
  EXPECT_EQ(e.Message, path + ": the file is larger than 1 MiB, the most the host reads");
  // Must come before join: the writer may be blocked on a full pipe and gets out only when no
  // reader is left.
  close(fds[0]);
  writer.join();
}

#endif

TEST(InputFile, NulBytesStopTheReadingAtTheirLine) {
  std::string text;
#ifndef _WIN32
  // The device never ends; the first byte already tells.
  TInputError e;
  EXPECT_FALSE(ReadWholeFile("/dev/zero", text, e));
  EXPECT_EQ(e.Message, "/dev/zero:1: NUL byte in the file; no text may hold one");
#endif

  // The explicit length is needed because a C string would end at the NUL. Here 18 covers two rows
  // of 6 bytes and six bytes of the third, the NUL being the last, so two newlines precede it and
  // the line is 3.
  const std::string path =
      ScratchFile("nul.tsv", std::string("1\ta\tb\n2\tc\td\n3\te\tf\0g\n", 18));
  TInputError e2;
  EXPECT_FALSE(ReadWholeFile(path, text, e2));
  EXPECT_EQ(e2.Message, path + ":3: NUL byte in the file; no text may hold one");
  // The text reader says the same of text handed to it directly.
  std::vector<THostSegment> s;
  TInputError e3;
  EXPECT_FALSE(ReadTsvText(std::string("1\ta\tb\n2\tc\0\td\n", 13), "t.tsv", s, e3));
  EXPECT_EQ(e3.Message, "t.tsv:2: NUL byte in the file; no text may hold one");
  EXPECT_TRUE(s.empty());
}

// NUL bytes pass only when the caller allows them and the file starts as wide text, here with the
// bytes FF FE.
TEST(InputFile, WideFilesMayHoldNulBytes) {
  const std::string utf16("\xFF\xFE<\0x\0/\0>\0", 10);
  const std::string path = ScratchFile("wide.xlf", utf16);
  std::string text;
  TInputError e;
  EXPECT_TRUE(ReadWholeFile(path, text, e, TNulBytes::AllowedInWideText)) << e.Message;
  EXPECT_EQ(text, utf16);
  EXPECT_FALSE(ReadWholeFile(path, text, e, TNulBytes::Refused));
  // A narrow start is held to the rule even where wide text is allowed.
  const std::string narrow = ScratchFile("narrow.xlf", std::string("<x>\n\0</x>", 8));
  TInputError e2;
  EXPECT_FALSE(ReadWholeFile(narrow, text, e2, TNulBytes::AllowedInWideText));
  EXPECT_EQ(e2.Message, narrow + ":2: NUL byte in the file; no text may hold one");
}

#ifdef KORVO_HOST_FULL_FORMATS
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

const char kHead[] =
    "<xliff version=\"1.2\"><file source-language=\"en\" target-language=\"sl\" "
    "datatype=\"plaintext\" original=\"x\"><body>\n";
const char kTail[] = "</body></file></xliff>\n";

std::string Unit(const std::string& id, const std::string& target) {
  return "<trans-unit id=\"" + id + "\"><source>s</source><target>" + target +
         "</target></trans-unit>\n";
}

struct TRead {
  bool ok = false;
  std::vector<THostSegment> segments;
  TInputError error;
};

// Reads text from memory under the name h.xlf, which the messages then start with. For a refused
// input it also checks that no segments read before the error are left.
TRead Xliff(const std::string& text) {
  TRead r;
  r.ok = ReadXliffText(text, "h.xlf", r.segments, r.error);
  if (!r.ok) {
    EXPECT_TRUE(r.segments.empty());
  }
  return r;
}

// Writes code units one by one without looking at surrogates, so a lone one goes through and the
// tests can build invalid UTF-16. For example č, U+010D, becomes 0D 01 in little-endian order and
// 01 0D in big-endian.
std::string Utf16(const std::u16string& text, bool bigEndian, bool bom) {
  std::string bytes;
  auto put = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  };
  if (bom) put(0xFEFF);
  for (char16_t u : text) put(u);
  return bytes;
}

}  // namespace

TEST(XliffHostile, NestingDeeperThanAnyStackIsRefusedWithItsLine) {
  for (const char* wrap : {"g", "group"}) {
    SCOPED_TRACE(wrap);
    const std::string open = std::string("<") + wrap + ">", close = std::string("</") + wrap + ">";
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += open;
    deep += "x";
    for (int i = 0; i < 200000; ++i) deep += close;
    // The g elements need a unit around them because they are inline markup of a target, while
    // group goes straight into the body. The tags balance, so the refusal cannot come from a
    // missing end tag.
    const std::string text = std::string(wrap) == "g"
                                 ? kHead + std::string("<trans-unit id=\"1\"><source>s</source>") +
                                       "<target>" + deep + "</target></trans-unit>" + kTail
                                 : kHead + deep + kTail;
    TRead r = Xliff(text);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(StartsWith(r.error.Message, "h.xlf:2: elements nested more than 1000 levels deep"))
        << r.error.Message;
  }
  // Real files nest a few levels; those read as before.
  std::string nested = "x";
  // Wraps the previous result on each pass, building from the inside out. The 50 levels stay well
  // under the limit of 1000, and the tags leave nothing in the target text.
  for (int i = 0; i < 50; ++i) nested = "<g id=\"" + std::to_string(i) + "\">" + nested + "</g>";
  TRead ok = Xliff(kHead + Unit("1", "a " + nested + " b") + kTail);
  ASSERT_TRUE(ok.ok) << ok.error.Message;
  EXPECT_EQ(ok.segments[0].Target, u"a x b");
}

TEST(XliffHostile, NulCharactersAreRefusedWithTheirLine) {
  // 1114112 is 0x110000, one past the last code point U+10FFFF. The long row of nines does not fit
  // in 64 bits, so it must not wrap round to a valid character. Messages quote the reference as it
  // was spelled.
  struct Case {
    std::string target;
    const char* message;
  } cases[] = {
      {"Shrani&#0;skrito", "h.xlf:3: NUL character (&#0;) in a text"},
      {"Shrani&#x0000;skrito", "h.xlf:3: NUL character (&#x0000;) in a text"},
      {"a<g id=\"1\">&#00;</g>", "h.xlf:3: NUL character (&#00;) in a text"},
      {"Shrani<cp hex=\"0000\"/>skrito", "h.xlf:3: NUL character (<cp hex=\"0000\"/>) in a text"},
      {"&#xD800;", "h.xlf:3: invalid character reference &#xD800;"},
      {"&#1114112;", "h.xlf:3: invalid character reference &#1114112;"},
      {"&#99999999999999999999;", "h.xlf:3: invalid character reference &#99999999999999999999;"},
      {"<cp hex=\"zz\"/>", "h.xlf:3: invalid code point <cp hex=\"zz\"/>"},
  };
  for (const Case& c : cases) {
    // The good first unit shows that one bad text refuses the whole file.
    TRead r = Xliff(kHead + Unit("1", "ok") + Unit("2", c.target) + kTail);
    EXPECT_FALSE(r.ok) << c.target;
    EXPECT_EQ(r.error.Message, c.message);
  }
  // A NUL written literally in a UTF-16 file (where NUL bytes are normal).
  const std::u16string nul(1, u'\0');
  TRead wide = Xliff(
      Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<xliff>\n<a>" + nul + u"</a></xliff>",
            false, true));
  EXPECT_FALSE(wide.ok);
  EXPECT_EQ(wide.error.Message, "h.xlf:3: NUL character in the file");
}

TEST(XliffHostile, InternalEntitiesAreExpandedAndChecked) {
  // Declarations other than entities have to be stepped over, and the quoted greater-than sign in
  // the ATTLIST must not end it early. Of the two declarations of product the first one counts.
  const std::string doctype =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE xliff [\n"
      "  <!-- product names -->\n"
      "  <!ENTITY product \"Blorfik\">\n"
      "  <!ENTITY full 'Urejevalnik &product; &#x10D;rk'>\n"
      "  <!ENTITY amp2 \"&#38;#38;\">\n"
      "  <!ELEMENT xliff ANY>\n"
      "  <!ATTLIST xliff version CDATA \"1.2 > 1.1\">\n"
      "  <?pi ignored?>\n"
      "  <!ENTITY product \"second declaration is ignored\">\n"
      "]>\n";
  // full takes in product and the reference for č, giving Urejevalnik Blorfik črk. amp2 is
  // unescaped once when declared and again when used, so it ends as a single ampersand.
  TRead r = Xliff(doctype + kHead + Unit("u&product;", "Zaženi &full; &amp; &amp2; &lt;b&gt;") +
                  "<trans-unit id=\"c\"><source>s</source><target><![CDATA[&product;]]></target>"
                  "</trans-unit>" +
                  kTail);
  ASSERT_TRUE(r.ok) << r.error.Message;
  ASSERT_EQ(r.segments.size(), 2u);
  EXPECT_EQ(r.segments[0].Id, "uBlorfik");
  EXPECT_EQ(r.segments[0].Target, u"Zaženi Urejevalnik Blorfik črk & & <b>");
  EXPECT_EQ(r.segments[1].Target, u"&product;");  // character data is never expanded
  EXPECT_TRUE(r.error.Warnings.empty());
}

TEST(XliffHostile, ExternalEntitiesAreNeverRead) {
  // The file really exists, so a reader that followed the entity would put its contents in the
  // target and fail the comparison below.
  const std::string secret = ScratchFile("secret.txt", "Skrivnost");
  const std::string text =
      "<!DOCTYPE xliff [\n"
      "<!ENTITY outside SYSTEM \"file://" +
      secret +
      "\">\n"
      "<!ENTITY net PUBLIC \"-//x//y\" \"http://127.0.0.1:9/x.ent\">\n"
      "<!ENTITY inner \"a &outside; b\">\n"
      "]>\n" +
      kHead + Unit("1", "&outside; &net; &inner; &outside;") + kTail;
  TRead r = Xliff(text);
  ASSERT_TRUE(r.ok) << r.error.Message;
  EXPECT_EQ(r.segments[0].Target, u"&outside; &net; a &outside; b &outside;");
  // outside is met three times, once by way of inner, yet warned about once. The warnings come in
  // order of first use and do not fail the read.
  EXPECT_EQ(r.error.Warnings,
            (std::vector<std::string>{
                "h.xlf: entity &outside; refers to an outside file, which is never read; left as "
                "written",
                "h.xlf: entity &net; refers to an outside file, which is never read; left as "
                "written"}));
  // An outside DTD may declare what the file uses: left as written, with a note.
  TRead dtd = Xliff("<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n" + std::string(kHead) +
                    Unit("1", "&nbsp;x") + kTail);
  ASSERT_TRUE(dtd.ok) << dtd.error.Message;
  EXPECT_EQ(dtd.segments[0].Target, u"&nbsp;x");
  ASSERT_EQ(dtd.error.Warnings.size(), 1u);
}

TEST(XliffHostile, EntitiesThatCannotBeExpandedAreErrors) {
  // Each level holds ten references to the one below, so l1 is 30 characters and l12 would be 3
  // million million. At 12 levels it stays under the depth limit of 32, so the size limit has to
  // stop it.
  std::string laughs = "<!DOCTYPE xliff [\n<!ENTITY l0 \"lol\">\n";
  for (int i = 1; i <= 12; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n";
  // The opposite case: c40 expands to just the three letters of end, so only the depth limit can
  // stop it.
  std::string chain = "<!DOCTYPE xliff [\n<!ENTITY c0 \"end\">\n";
  for (int i = 1; i <= 40; ++i) {
    chain += "<!ENTITY c" + std::to_string(i) + " \"&c" + std::to_string(i - 1) + ";\">\n";
  }
  chain += "]>\n";
  // In the second m case the character reference becomes a left angle bracket when the entity is
  // declared, so its text is markup like the first. The last case needs no target because the
  // unquoted value already fails in the declaration.
  struct Case {
    std::string doctype, target;
    std::string message;
  } cases[] = {
      {laughs, "&l12;", ": entities expand to more than 16 MiB of text"},
      {chain, "&c40;", ": entities nested more than 32 deep"},
      {"<!DOCTYPE xliff [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]>\n", "&a;",
       ": entity &a; refers to itself"},
      {"<!DOCTYPE xliff [<!ENTITY m \"<g>x</g>\">]>\n", "&m;",
       ": entity &m; holds markup, which this reader does not expand"},
      {"<!DOCTYPE xliff [<!ENTITY m \"&#60;g/>\">]>\n", "&m;",
       ": entity &m; holds markup, which this reader does not expand"},
      {"", "&nbsp;", ": undeclared entity &nbsp;"},
      {"<!DOCTYPE xliff [<!ENTITY a \"x\">]>\n", "&b;", ": undeclared entity &b;"},
      {"<!DOCTYPE xliff [<!ENTITY a \"&#0;\">]>\n", "&a;", ": NUL character (&#0;) in an entity"},
      {"<!DOCTYPE xliff [<!ENTITY a x>]>\n", "", ": malformed DOCTYPE declaration"},
  };
  for (const Case& c : cases) {
    TRead r = Xliff(c.doctype + kHead + Unit("1", c.target) + kTail);
    EXPECT_FALSE(r.ok) << c.target;
    // The expected texts leave out the line number, which varies with the length of the doctype,
    // so the message is searched and the file name checked on its own.
    EXPECT_NE(r.error.Message.find(c.message), std::string::npos) << r.error.Message;
    EXPECT_TRUE(StartsWith(r.error.Message, "h.xlf:")) << r.error.Message;
  }
}

TEST(XliffHostile, ReadsUtf16AndDeclared8BitEncodings) {
  // The declaration says only UTF-16, so without a byte order mark the order has to be worked out
  // from the content. The clef takes a surrogate pair, and the unit starts on the third line.
  const std::u16string doc = std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") +
                             u"<xliff version=\"1.2\"><file><body>\n"
                             u"<trans-unit id=\"č1\"><source>s</source><target>Ključ 𝄞 žaba"
                             u"</target></trans-unit>\n</body></file></xliff>\n";
  for (bool bigEndian : {false, true}) {
    for (bool bom : {true, false}) {
      SCOPED_TRACE(std::to_string(bigEndian) + std::to_string(bom));
      TRead r = Xliff(Utf16(doc, bigEndian, bom));
      ASSERT_TRUE(r.ok) << r.error.Message;
      ASSERT_EQ(r.segments.size(), 1u);
      EXPECT_EQ(r.segments[0].Id, "č1");
      EXPECT_EQ(r.segments[0].Target, u"Ključ 𝄞 žaba");
      EXPECT_EQ(r.segments[0].Line, 3u);
    }
  }
  // The literals are split before aba because a hex escape takes in all hex digits that follow,
  // and a and b are such digits. š is B9 in ISO-8859-2 but 9A in windows-1250, so the rows agree
  // only if the declared encoding is used.
  struct Case {
    const char* encoding;
    std::string target;  // in that encoding
  } cases[] = {
      {"ISO-8859-2",
       "Klju\xE8 \xB9ola \xBE"
       "aba"},
      {"windows-1250",
       "Klju\xE8 \x9Aola \x9E"
       "aba"},
      {"utf-8",
       "Klju\xC4\x8D \xC5\xA1ola \xC5\xBE"
       "aba"},
  };
  for (const Case& c : cases) {
    TRead r = Xliff("<?xml version='1.0' encoding='" + std::string(c.encoding) + "'?>\n" + kHead +
                    Unit("1", c.target) + kTail);
    ASSERT_TRUE(r.ok) << c.encoding << ": " << r.error.Message;
    EXPECT_EQ(r.segments[0].Target, u"Ključ šola žaba") << c.encoding;
  }
  TRead bomUtf8 = Xliff("\xEF\xBB\xBF" + std::string(kHead) + Unit("1", "\xC5\xBE") + kTail);
  ASSERT_TRUE(bomUtf8.ok) << bomUtf8.error.Message;
  EXPECT_EQ(bomUtf8.segments[0].Target, u"ž");
}

TEST(XliffHostile, EncodingsThatDoNotHoldAreErrors) {
  // The third case holds a lone surrogate, the fourth ends in half a code unit with 3 bytes after
  // the mark, and in the last C3 needs a continuation byte but 28 follows. Only that last error
  // concerns a single text, and only it names a line.
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"<?xml version='1.0' encoding='x-no-such-charset'?><xliff/>",
       "h.xlf: the file is not valid in its declared encoding x-no-such-charset"},
      {"<?xml version='1.0' encoding='UTF-16'?><xliff/>",
       "h.xlf: the file declares the encoding UTF-16 but is not written in it"},
      {Utf16(u"<xliff>\xD800</xliff>", false, true), "h.xlf: the file is not valid UTF-16"},
      {std::string("\xFF\xFE<\0x", 5), "h.xlf: the file is not valid UTF-16"},
      {"<?xml version='1.0' encoding='UTF-8'?><xliff><file><body>" + Unit("1", "\xC3\x28") + kTail,
       "h.xlf:1: text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    TRead r = Xliff(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.Message, c.message);
  }
}

TEST(PoHostile, NulEscapesAreRefusedWithTheirLine) {
  struct Case {
    std::string body;
    const char* message;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\\000hidden\"\n", ":4: NUL character (\\000) in a text"},
      {"msgid \"a\"\nmsgstr \"\"\n\"b\\0\"\n", ":5: NUL character (\\0) in a text"},
      {"msgid \"a\"\nmsgstr \"b\\x00hidden\"\n", ":4: NUL character (\\x00) in a text"},
      {"msgid \"a\\0\"\nmsgstr \"b\"\n", ":3: NUL character (\\0) in a text"},
  };
  for (const Case& c : cases) {
    const std::string path = ScratchFile("nul.po", "msgid \"\"\nmsgstr \"\"\n" + c.body);
    std::vector<THostSegment> s;
    TInputError e;
    EXPECT_FALSE(ReadPo(path, s, e)) << c.body;
    EXPECT_TRUE(StartsWith(e.Message, path + c.message)) << e.Message;
    EXPECT_TRUE(s.empty());
  }
  // An obsolete entry is never checked: its escapes do not matter.
  const std::string path = ScratchFile(
      "obsolete-nul.po", "msgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"c\"\n#~ msgstr \"\\0\"\n");
  std::vector<THostSegment> s;
  TInputError e;
  EXPECT_TRUE(ReadPo(path, s, e)) << e.Message;
  EXPECT_EQ(s.size(), 1u);
}

TEST(PoHostile, ByteOrderMarkAndDevicesAndPipes) {
  const std::string path = ScratchFile("bom.po",
                                       "\xEF\xBB\xBFmsgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                       "charset=UTF-8\\n\"\n\nmsgid \"a\"\nmsgstr \"\xC5\xBE\"\n");
  std::vector<THostSegment> s;
  TInputError e;
  ASSERT_TRUE(ReadPo(path, s, e)) << e.Message;
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Target, u"ž");
  EXPECT_EQ(s[0].Origin, path + ":5");
  // Errors name the file as given, never the copy the library read.
  const std::string bad = ScratchFile("bad.po", "msgid \"a\"\nmsgstr \"b\"\nmsgid\n");
  TInputError e2;
  EXPECT_FALSE(ReadPo(bad, s, e2));
  EXPECT_TRUE(StartsWith(e2.Message, bad + ":")) << e2.Message;
  TInputError e3;
  EXPECT_FALSE(ReadPo("/dev/zero", s, e3));
  EXPECT_EQ(e3.Message, "/dev/zero:1: NUL byte in the file; no text may hold one");
  // A pipe can be read only once: the library gets the bytes already read.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string po = "msgid \"x\"\nmsgstr \"y\"\n";
  ASSERT_EQ(write(fds[1], po.data(), po.size()), static_cast<ssize_t>(po.size()));
  // With the write end closed, the reader meets the end of the file after these bytes; left open,
  // it would wait for more.
  close(fds[1]);
  const std::string fifo = "/dev/fd/" + std::to_string(fds[0]);
  std::vector<THostSegment> piped;
  TInputError e4;
  ASSERT_TRUE(ReadPo(fifo, piped, e4)) << e4.Message;
  // The path goes through this descriptor, so it must stay open until ReadPo has returned.
  close(fds[0]);
  ASSERT_EQ(piped.size(), 1u);
  EXPECT_EQ(piped[0].Target, u"y");
  EXPECT_EQ(piped[0].Origin, fifo + ":2");
}
#endif
