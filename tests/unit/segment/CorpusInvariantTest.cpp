// Invariants over real text: every Slovenian translation installed on this machine, tokenized
// under every option combination. The corpus (TSV id<TAB>source<TAB>target, as scripts/
// extract-corpus writes it) is named by KORVO_CORPUS; without it the test is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "SegmentRender.h"
#include "platform/Text.h"
#include "reference/USegment.h"
#include "segment/USegment.h"
#include "tools/host/HostInput.h"

namespace Norvik::Lang {
namespace {

// The corpus as the reference host reads it.
std::vector<std::u16string> LoadTargets(const char* Path) {
  std::vector<KorvoHost::THostSegment> Read;
  KorvoHost::TInputError Error;
  EXPECT_TRUE(KorvoHost::ReadTsv(Path, Read, Error)) << Error.Message;
  std::vector<std::u16string> Targets;
  for (auto& S : Read) Targets.push_back(std::move(S.Target));
  return Targets;
}

TEST(CorpusInvariants, EntriesCoverEveryTextUnderEveryOptionSet) {
  const char* Path = std::getenv("KORVO_CORPUS");
  if (Path == nullptr || *Path == '\0') GTEST_SKIP() << "KORVO_CORPUS is not set";
  const std::vector<std::u16string> Targets = LoadTargets(Path);
  ASSERT_FALSE(Targets.empty()) << "no translations in " << Path;

  std::size_t Failures = 0;
  std::size_t Words = 0;
  for (TNvLWordListOptions Options = 0; Options < 8; ++Options) {
    for (const std::u16string& Text : Targets) {
      const TNvLWordList List(Text, Options, nullptr);
      const std::string Problem = Testing::CoverageProblem(List, Text);
      if (!Problem.empty() && ++Failures <= 20) {
        ADD_FAILURE() << Problem << " (options " << int(Options) << "): " << Testing::ToUtf8(Text)
                      << "\n"
                      << Testing::Render(List, Text);
      }
      // Every word's flags are those of its text (plus the marks of the passes).
      for (const TNvLWord& W : List.Words) {
        if (W.Kind != wkWord) continue;
        ++Words;
        const char16_t* First = Text.data() + W.Start;
        const std::uint16_t Expected = GetCharFlags(First, First + W.Length, &List) & ~wfElision;
        if ((W.Flags & ~(wfAbbreviation | wfElision)) != Expected && ++Failures <= 20) {
          ADD_FAILURE() << "flags of " << Testing::ToUtf8(Text.substr(W.Start, W.Length)) << " in "
                        << Testing::ToUtf8(Text);
        }
      }
    }
  }
  EXPECT_EQ(Failures, 0u);
  EXPECT_GT(Words, Targets.size());
}

// The same entries as the tokenizer gave before its passes were made linear (kept in reference/).
TEST(CorpusInvariants, EveryTextGivesTheSameEntriesAsBefore) {
  const char* Path = std::getenv("KORVO_CORPUS");
  if (Path == nullptr || *Path == '\0') GTEST_SKIP() << "KORVO_CORPUS is not set";
  const std::vector<std::u16string> Targets = LoadTargets(Path);
  ASSERT_FALSE(Targets.empty()) << "no translations in " << Path;
  std::size_t Failures = 0;
  for (const int O : {2, 5, 7}) {  // the speller's usual option sets, and all three
    const auto Options = static_cast<TNvLWordListOptions>(O);
    for (const std::u16string& Text : Targets) {
      const TNvLWordList Now(Text, Options, nullptr);
      const LangReference::TNvLWordList Was(Text, Options, nullptr);
      bool Same = Now.Words.size() == Was.Words.size();
      for (std::size_t I = 0; Same && I < Now.Words.size(); ++I) {
        const TNvLWord& A = Now.Words[I];
        const LangReference::TNvLWord& B = Was.Words[I];
        Same = A.Start == B.Start && A.Length == B.Length && int(A.Kind) == int(B.Kind) &&
               A.Flags == B.Flags && A.SentenceBreaks == B.SentenceBreaks;
      }
      if (!Same && ++Failures <= 10) {
        ADD_FAILURE() << "options " << int(Options) << ": " << Testing::ToUtf8(Text) << "\n"
                      << Testing::Render(Now, Text);
      }
    }
  }
  EXPECT_EQ(Failures, 0u);
}

}  // namespace
}  // namespace Norvik::Lang
