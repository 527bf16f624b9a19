// segment-dump: shows what the tokenizer made of a text, one entry a line:
//   start length kind flags sentence-breaks text
// It is how a false alarm is traced back to the tokenizer.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "segment/USegment.h"

using namespace Norvik::Lang;

namespace {

// Reads the options and one text, converts the text from UTF-8 to UTF-16, builds a word list from
// it and prints the entries in list order. The entries' offsets index the converted text, so main
// keeps that string and cuts each entry's text out of it. Escaped then makes the piece printable
// on a single line, using the two surrogate tests to tell pairs from stray halves.
bool IsHighSurrogate(char16_t U) { return U >= 0xD800 && U <= 0xDBFF; }
bool IsLowSurrogate(char16_t U) { return U >= 0xDC00 && U <= 0xDFFF; }

// Entry text with control characters (and lone surrogate halves) escaped, the rest as UTF-8.
std::string Escaped(std::u16string_view S) {
  std::string Out;
  char Buffer[8];
  for (std::size_t I = 0; I < S.size(); ++I) {
    const char16_t U = S[I];
    if (U == u'\n') {
      Out += "\\n";
    } else if (U == u'\r') {
      Out += "\\r";
    } else if (U == u'\t') {
      Out += "\\t";
    } else if (U == u'\\') {
      // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped
      // newline.
      Out += "\\\\";
    } else if (U < 0x20 || U == 0x7F) {
      std::snprintf(Buffer, sizeof Buffer, "\\x%02X", static_cast<unsigned>(U));
      Out += Buffer;
    } else if ((U >= 0x80 && U <= 0x9F) || U == 0x2028 || U == 0x2029) {
      std::snprintf(Buffer, sizeof Buffer, "\\u%04X", static_cast<unsigned>(U));
      Out += Buffer;
    } else if (IsHighSurrogate(U) && I + 1 < S.size() && IsLowSurrogate(S[I + 1])) {
      // A pair must be converted as one unit, D83D DE00 becoming U+1F600, and the extra increment
      // skips its low half. This test has to precede the next one, which would escape both halves
      // separately.
      Out += Norvik::Platform::Utf16ToUtf8(S.substr(I, 2));
      ++I;
    } else if (IsHighSurrogate(U) || IsLowSurrogate(U)) {
      std::snprintf(Buffer, sizeof Buffer, "\\u%04X", static_cast<unsigned>(U));
      Out += Buffer;
    } else {
      Out += Norvik::Platform::Utf16ToUtf8(S.substr(I, 1));
    }
  }
  return Out;
}

void Usage(std::FILE* To) {
  std::fputs(
      "usage: segment-dump [--unescape] [--unescape-auto] [--apostrophe] [--] [TEXT]\n"
      "Tokenizes TEXT (UTF-8; standard input when no TEXT is given) and prints one line per\n"
      "entry: start length kind flags sentence-breaks text.\n"
      "Without options the text is tokenized with --unescape alone.\n",
      To);
}

}  // namespace

int main(int argc, char** argv) {
  TNvLWordListOptions Options = 0;
  bool HaveOptions = false;
  bool HaveText = false;
  bool EndOfOptions = false;
  std::string Input;
  for (int I = 1; I < argc; ++I) {
    const std::string_view Arg = argv[I];
    if (!EndOfOptions && Arg == "--") {
      EndOfOptions = true;
    } else if (!EndOfOptions && Arg == "--help") {
      Usage(stdout);
      return 0;
    } else if (!EndOfOptions && Arg == "--unescape") {
      Options |= woUnescape;
      HaveOptions = true;
    } else if (!EndOfOptions && Arg == "--unescape-auto") {
      Options |= woUnescapeAuto;
      HaveOptions = true;
    } else if (!EndOfOptions && Arg == "--apostrophe") {
      Options |= woApostrophe;
      HaveOptions = true;
    } else if (!EndOfOptions && Arg.size() > 1 && Arg[0] == '-') {
      // A single "-" or an empty argument does not get here and counts as text.
      std::fprintf(stderr, "segment-dump: unknown option '%s'\n", argv[I]);
      Usage(stderr);
      return 2;
    } else if (HaveText) {
      std::fputs("segment-dump: give at most one text (quote it)\n", stderr);
      Usage(stderr);
      return 2;
    } else {
      Input = Arg;
      // Tracked apart from Input, so an explicitly empty argument is tokenized as empty text
      // instead of making the program read standard input.
      HaveText = true;
    }
  }
  // Any option replaces the default: --apostrophe alone runs without woUnescape.
  if (!HaveOptions) Options = woUnescape;
  if (!HaveText) {
    Input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }

  const std::u16string Text = Norvik::Platform::Utf8ToUtf16(Input);
  const TNvLWordList List(Text, Options, nullptr);
  for (const TNvLWord& W : List.Words) {
    // Start and Length count UTF-16 units, not bytes of the input, so a character outside the BMP
    // counts as two.
    std::printf("%d %d %s 0x%04X %u %s\n", W.Start, W.Length, WordKindName(W.Kind),
                static_cast<unsigned>(W.Flags), static_cast<unsigned>(W.SentenceBreaks),
                Escaped(std::u16string_view(Text).substr(W.Start, W.Length)).c_str());
  }
  return 0;
}
