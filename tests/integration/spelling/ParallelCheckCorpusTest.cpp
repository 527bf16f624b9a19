// The real speller and dictionary through the check run, on worker threads and on the host's
// thread alone, over the machine's Slovenian translations as they are, the same cycled, and
// segments of distinct words (every stem of a slice of the dictionary, then invented forms):
// the found words, their spellings, instances and order and the word total must be identical.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "review/USpellerConfirmDialog.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/HostInput.h"

namespace Platform = Norvik::Platform;

namespace {

// The real speller with its workers hidden: the check run then stays on the host's thread.
class TOneThread : public IKVSpeller {
 public:
  explicit TOneThread(std::shared_ptr<TSpellerSpanish> speller) : speller_(std::move(speller)) {}
  bool IsReady() override { return speller_->IsReady(); }
  std::int32_t CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                            std::int32_t& WordCount, const TOnUnknownWord& OnUnknownWord) override {
    return speller_->CheckSegment(Segment, Options, WordCount, OnUnknownWord);
  }
  std::int32_t GetSuggestions(const std::u16string& Word, TStringArray& List) override {
    return speller_->GetSuggestions(Word, List);
  }

 private:
  std::shared_ptr<TSpellerSpanish> speller_;
};

std::string Dump(TSpellerConfirmDialog& d) {
  std::u16string out = u"total " + Platform::Utf8ToUtf16(std::to_string(d.TotalWords())) + u"\n";
  for (std::int32_t i = 0; i < d.Lists().FoundWords().Words.Count(); ++i) {
    TUnknownWord* w = d.Lists().FoundWords().Words.Objects(i);
    out += std::u16string(d.Lists().FoundWords().Words.Strings(i)) + u"\t";
    out += w->Text;
    out += u"\t";
    for (TSegmentData* s : w->Instances) {
      out += Platform::Utf8ToUtf16(std::to_string(s->SegmentId)) + u",";
    }
    out += u"\n";
  }
  for (TUnknownWord* w : d.Lists().UnknownWords()) (out += w->Text) += u" ";
  return Platform::Utf16ToUtf8(out);
}

std::string Check(const IKVSpellerRef& speller, TSegmentList& segments, std::uint16_t settings) {
  TUnknownWordList report, discarded;
  TSpellerConfirmDialog d;
  d.Setup(settings, &segments, &report, &discarded, speller);
  EXPECT_TRUE(d.RunSpellCheck(false));
  return Dump(d);
}

// Every stem of the dictionary beside the tests from the given line on, ten to a segment, and
// each stem again with letters put in the middle (unknown forms, each once).
std::vector<std::u16string> DistinctTargets(std::size_t from, std::size_t segments) {
  const std::u16string folder = Platform::ExtractFilePath(Platform::GetModuleFileName16());
  std::ifstream dic(Platform::NativePath(folder) + "sl_SI.dic", std::ios::binary);
  std::vector<std::string> stems;
  std::string line;
  for (std::size_t n = 0; std::getline(dic, line) && stems.size() < segments * 5; ++n) {
    if (n < from + 1) continue;  // the first line holds the count
    line = line.substr(0, line.find_first_of("/\t \r"));
    if (!line.empty()) stems.push_back(line);
  }
  std::vector<std::u16string> targets;
  for (std::size_t i = 0; i + 5 <= stems.size(); i += 5) {
    std::u16string t;
    for (std::size_t k = i; k < i + 5; ++k) {
      // The dictionary is in ISO-8859-2; its ASCII stems are enough here.
      std::u16string stem = Platform::AnsiToUtf16(stems[k]);
      std::u16string invented = stem;
      invented.insert(invented.size() / 2, u"qx");
      t += stem + u" " + invented + (k % 3 == 0 ? u", " : u" ");
    }
    targets.push_back(t + u"Konec.");
  }
  return targets;
}

}  // namespace

TEST(ParallelCheckCorpus, WorkersFindExactlyWhatOneThreadFinds) {
  const auto work = std::filesystem::temp_directory_path() /
                    ("korvo-parallel-" + std::to_string(Platform::GetTickCount32()));
  std::filesystem::create_directories(work);
  const auto corpus = work / "corpus.tsv";
  const std::string extract = std::string(KORVO_SOURCE_DIR) + "/scripts/extract-corpus '" +
                              corpus.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0) << extract;
  std::vector<KorvoHost::THostSegment> read;
  KorvoHost::TInputError error;
  ASSERT_TRUE(KorvoHost::ReadTsv(corpus.string(), read, error)) << error.Message;
  std::filesystem::remove_all(work);
  ASSERT_GT(read.size(), 1000u) << "too few Slovenian translations installed";

  // The second round of the cycled corpus meets every form again, from the answers known.
  struct TCorpus {
    const char* name;
    std::vector<std::uint16_t> settings;
    TSegmentList segments{true};
  } corpora[3] = {
      {"as is", {0x0000, 0x3F00}}, {"cycled", {0x0700}}, {"distinct words", {0x0000, 0x0700}}};
  std::int32_t id = 0;
  for (const auto& s : read) corpora[0].segments.Add(new TSegmentData(++id, s.Source, s.Target));
  id = 0;
  for (int round = 0; round < 2; ++round) {
    for (const auto& s : read) corpora[1].segments.Add(new TSegmentData(++id, s.Source, s.Target));
  }
  id = 0;
  for (const auto& t : DistinctTargets(1000, 1500)) {
    corpora[2].segments.Add(new TSegmentData(++id, u"Vir.", t));
  }
  ASSERT_GT(corpora[2].segments.Count(), 1000);

  for (TCorpus& c : corpora) {
    for (const std::uint16_t settings : c.settings) {
      auto alone = std::make_shared<TSpellerSpanish>();
      auto workers = std::make_shared<TSpellerSpanish>();
      workers->Prepare();  // opening on its own thread, as at the start of a job
      const std::string one = Check(std::make_shared<TOneThread>(alone), c.segments, settings);
      const std::string many = Check(workers, c.segments, settings);
      EXPECT_GT(one.size(), 1000u) << c.name;
      EXPECT_TRUE(one == many) << c.name << " with settings " << settings;
    }
  }
}
