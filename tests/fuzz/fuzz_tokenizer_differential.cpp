// The tokenizer against the straightforward version kept for the differential test, on arbitrary
// UTF-16 under every option set, with and without listed special words: every entry (start,
// length, kind, flags, sentence breaks) must be the same. The old version's time grows with the
// square of a run, so only the first units of long inputs are compared. Each input is also
// compared as a text of its own short pieces repeated (see Repeated).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EntryCompare.h"
#include "reference/USegment.h"
#include "reference/USpecialWords.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace {

namespace New = Norvik::Lang;
namespace Old = Norvik::LangReference;

constexpr std::size_t MaxUnits = 2048;

using New::Testing::TLists;

template <typename TNew, typename TOld>
bool Same(const TNew& A, const TOld& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (A[I].Start != B[I].Start || A[I].Length != B[I].Length ||
        static_cast<int>(A[I].Kind) != static_cast<int>(B[I].Kind) || A[I].Flags != B[I].Flags ||
        A[I].SentenceBreaks != B[I].SentenceBreaks) {
      return false;
    }
  }
  return true;
}

// Short pieces of the input (a few units each, as its units give), drawn again and again in an
// order the input gives, now and then with one inner unit changed, with white space (or none)
// behind each: runs seen before, in other places, beside runs that differ from them in one unit.
std::u16string Repeated(const std::u16string& Text) {
  std::vector<std::u16string> Pieces;
  for (std::size_t I = 0; I < Text.size() && Pieces.size() < 12;) {
    const std::size_t Length = 1 + Text[I] % 7;
    Pieces.push_back(Text.substr(I, Length));
    I += Length;
  }
  std::u16string Out;
  if (Pieces.empty()) return Out;
  static constexpr const char16_t* Gaps[] = {u" ", u" ", u"  ", u"\n", u"", u" <b> "};
  // A few times the input, so that short inputs stay quick to compare.
  const std::size_t Limit = std::min(MaxUnits, 8 * Text.size() + 32);
  std::uint32_t Pick = static_cast<std::uint32_t>(Text.size());
  for (std::size_t K = 0; Out.size() < Limit && K < 400; ++K) {
    Pick = Pick * 1103515245u + 12345u + Text[K % Text.size()];
    std::u16string Piece = Pieces[(Pick >> 8) % Pieces.size()];
    if ((Pick >> 20) % 4 == 0 && Piece.size() > 2) {
      Piece[1 + (Pick >> 4) % (Piece.size() - 2)] = Text[(Pick >> 12) % Text.size()];
    }
    Out += Piece;
    Out += Gaps[(Pick >> 24) % std::size(Gaps)];
  }
  if (Out.size() > Limit) Out.resize(Limit);
  return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TLists Lists;
  std::u16string text(std::min(size / 2, MaxUnits), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  for (const std::u16string& t : {text, Repeated(text)}) {
    for (unsigned options = 0; options < 8; ++options) {
      for (bool special : {false, true}) {
        const auto o = static_cast<std::uint8_t>(options);
        const New::TNvLWordList now(t, o, special ? &Lists.NewList : nullptr);
        const Old::TNvLWordList was(t, o, special ? &Lists.OldList : nullptr);
        if (!Same(now.Words, was.Words)) std::abort();
      }
    }
  }
  return 0;
}
