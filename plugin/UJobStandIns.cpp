// Temporary stand-ins for the subsystems the job calls before they are built. Each section
// is compiled only while its subsystem is not built; this file goes with the last one.

#include "platform/UnicodeCategory.h"
#include "plugin/UJobServices.h"

#ifndef KORVO_HAVE_SETTINGS
// No stored settings: every job runs with the current settings and stores nothing.
std::u16string GetSettingsFileName() { return {}; }
void LoadSettings(const std::u16string&, std::uint8_t&, std::uint8_t&) {}
void LoadWords(const std::u16string&, TUnknownWordList&) {}
void StoreSettings(const std::u16string&, std::uint8_t, std::uint8_t) {}
void StoreWords(const std::u16string&, const TUnknownWordList&) {}
#endif

#ifndef KORVO_HAVE_SETTINGS
namespace {
TProgressDialog* Current = nullptr;
}
TProgressDialog* CreateProgressDialog() {
  auto* dialog = new TProgressDialog();
  if (Current == nullptr) Current = dialog;
  return dialog;
}
TProgressDialog* CurrentProgressDialog() { return Current; }
void ReleaseProgressDialog() {
  delete Current;
  Current = nullptr;
}
#endif

#ifndef KORVO_HAVE_SPELLING
namespace {
// Without a dictionary every word is unknown: letter runs of the target text.
class TStandInSpeller : public IKVSpeller {
 public:
  bool IsReady() override { return true; }
  std::int32_t CheckSegment(const TSegmentData& Segment, std::uint8_t, std::int32_t& WordCount,
                            const TOnUnknownWord& OnUnknownWord) override {
    WordCount = 0;
    std::int32_t errors = 0;
    const std::u16string& t = Segment.Target;
    std::size_t i = 0;
    while (i < t.size()) {
      while (i < t.size() && !Norvik::Platform::IsLetter(t[i])) ++i;
      std::size_t start = i;
      while (i < t.size() && Norvik::Platform::IsLetter(t[i])) ++i;
      if (i > start) {
        ++WordCount;
        ++errors;
        OnUnknownWord(t.substr(start, i - start));
      }
    }
    return errors;
  }
  std::int32_t GetSuggestions(const std::u16string&, TStringArray& List) override {
    List.clear();
    return 0;
  }
};
}  // namespace
IKVSpellerRef CreateJobSpeller() { return std::make_shared<TStandInSpeller>(); }
void ReleaseSpellingLibrary() {}
#endif

#ifndef KORVO_HAVE_REVIEW
// Reports every unknown word found, as a review in which nothing was moved.
std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller) {
  TProgressDialog* progress = CurrentProgressDialog();
  if (!Speller || !Speller->IsReady()) return 2;
  TUnknownWordList found;
  for (TSegmentData* segment : Segments) {
    std::int32_t words = 0;
    Speller->CheckSegment(*segment, static_cast<std::uint8_t>(Settings >> 8), words,
                          [&](const std::u16string& word) { found.Add(word, segment); });
    if (progress != nullptr && progress->Cancelled()) return 2;
  }
  ReportList.Words.Clear();
  DiscardedList.Words.Clear();
  for (std::int32_t i = found.Words.Count() - 1; i >= 0; --i) {
    TUnknownWord* word = found.Extract(i);
    ReportList.Words.AddObject(word->GetKey(), word);
  }
  return 1;
}
bool ShouldStoreDecisions() { return false; }
#endif
