/*
 * Turns a token list into one line a test can compare, and checks separately that the entries fit
 * together over the source text. CheckTokens builds a list for each case, compares what Render
 * gives with the expected line, then passes the same list to CoverageProblem. Both need the text
 * beside the list, because an entry locates its characters by Start and Length.
 */
#include "SegmentRender.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Text.h"

namespace Norvik::Lang::Testing {

std::string ToUtf8(std::u16string_view Text) { return Platform::Utf16ToUtf8(Text); }

std::string Render(const TNvLWordList& List, const std::u16string& Text) {
  std::string Out;
  for (const TNvLWord& W : List.Words) {
    if (!Out.empty()) Out += ' ';
    std::u16string Shown;
    // A range outside the text becomes a visible marker; substr would throw on a start past the
    // end and silently shorten an excess length.
    if (W.Start >= 0 && W.Length >= 0 &&
        static_cast<std::size_t>(W.Start + W.Length) <= Text.size()) {
      for (char16_t U : std::u16string_view(Text).substr(W.Start, W.Length)) {
        // A raw blank would look like the separator between two items.
        switch (U) {
          case u' ':
            Shown += u'\u2420';
            break;
          case u'\t':
            Shown += u'\u2409';
            break;
          case u'\n':
            Shown += u'\u2424';
            break;
          case u'\r':
            Shown += u'\u240D';
            break;
          default:
            Shown += U;
        }
      }
    } else {
      Shown = u"<outside>";
    }
    char Tail[32];
    std::snprintf(Tail, sizeof Tail, "|0x%04X", static_cast<unsigned>(W.Flags));
    Out.append(ToUtf8(Shown)).append("|").append(WordKindName(W.Kind)).append(Tail);
    if (W.SentenceBreaks != 0) Out.append("|").append(std::to_string(W.SentenceBreaks));
  }
  return Out;
}

std::string CoverageProblem(const TNvLWordList& List, const std::u16string& Text) {
  const std::size_t Nul = Text.find(u'\0');
  const auto N = static_cast<std::int32_t>(Nul == std::u16string::npos ? Text.size() : Nul);
  const TNvLWordArray& W = List.Words;
  std::size_t Count = W.size();
  // The trailing-punctuation entry: one code unit, appended behind entries that follow it in the
  // text, and only white space may stand between it and the end.
  std::int32_t Gap = -1;
  // For "ab. " listed as ab at 0, the blank at 3 and "." at 2, Gap becomes 2 and the walk covers
  // the first two entries; after ab, P steps from 2 to 3, where the blank starts.
  if (Count >= 2 && W[Count - 1].Length == 1 && W[Count - 1].Start < W[Count - 2].Start) {
    Gap = W[Count - 1].Start;
    --Count;
  }
  std::int32_t P = 0;
  for (std::size_t I = 0; I < Count; ++I) {
    const TNvLWord& E = W[I];
    if (E.Owner != &List) return "entry " + std::to_string(I) + " has a foreign owner";
    if (E.Kind < wkSpace || E.Kind > wkSpecial) return "entry " + std::to_string(I) + " kind";
    // An empty entry would leave P unchanged and so pass the position test below.
    if (E.Length <= 0) return "entry " + std::to_string(I) + " is empty";
    if (P == Gap) {
      P += 1;
      for (std::size_t J = I; J < Count; ++J) {
        if (W[J].Kind != wkSpace) return "appended entry is not in front of trailing white space";
      }
    }
    if (E.Start != P) {
      return "entry " + std::to_string(I) + " starts at " + std::to_string(E.Start) +
             ", expected " + std::to_string(P);
    }
    P += E.Length;
    if (P > N) return "entry " + std::to_string(I) + " reaches past the text";
  }
  if (P == Gap) P += 1;
  // The walk stopped before the appended entry, so its owner is checked here.
  if (Gap >= 0 && W.back().Owner != &List) return "appended entry has a foreign owner";
  if (P != N) return "entries end at " + std::to_string(P) + " of " + std::to_string(N);
  return {};
}

void CheckTokens(std::initializer_list<TTokenCase> Cases) {
  for (const auto& C : Cases) {
    const TNvLWordList List(C.Text, C.Options, nullptr);
    // EXPECT failures do not stop the loop, so later cases still run.
    EXPECT_EQ(Render(List, C.Text), C.Expected)
        << ToUtf8(C.Text) << " (options " << int(C.Options) << ")";
    EXPECT_EQ(CoverageProblem(List, C.Text), "") << ToUtf8(C.Text);
  }
}

}  // namespace Norvik::Lang::Testing
