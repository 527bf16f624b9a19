/*
 * Runs one spelling job from host callbacks. Free functions turn the registered user pointer back
 * into the object; ProcessBegin resets state and loads remembered settings and words, and
 * ProcessSegment collects text. GetFirstResult runs the review over the collected segments, after
 * which GetNextResult walks ReportList with a word index and an instance index. ProcessEnd stores
 * the decisions and frees the lists. ReviewResult gates the results: they exist only while it is
 * 1.
 */
#include "plugin/UKVSpeller.h"

#include "KorvoLanguage.h"
#include "plugin/USettingsStore.h"
#include "review/USpellerConfirmDialog.h"

namespace {

// UserData is the TDeclareSpeller pointer the constructor registered, so casting back to exactly
// that type is valid. The other handlers rely on the same pairing.
void KORVO_STDCALL ProcessBeginHandler(void* UserData, std::int32_t Value) {
  static_cast<TDeclareSpeller*>(UserData)->ProcessBegin(Value);
}
void KORVO_STDCALL ProcessEndHandler(void* UserData) {
  static_cast<TDeclareSpeller*>(UserData)->ProcessEnd();
}
std::int32_t KORVO_STDCALL ProcessSegmentHandler(void* UserData, const char* SourceText8,
                                                 const char* TargetText8,
                                                 const char16_t* SourceText,
                                                 const char16_t* TargetText,
                                                 std::int32_t SegmentId) {
  return static_cast<TDeclareSpeller*>(UserData)->ProcessSegment(SourceText8, TargetText8,
                                                                 SourceText, TargetText, SegmentId);
}
void* KORVO_STDCALL GetFirstResultHandler(void* UserData) {
  return static_cast<TDeclareSpeller*>(UserData)->GetFirstResult();
}
void* KORVO_STDCALL GetNextResultHandler(void* UserData) {
  return static_cast<TDeclareSpeller*>(UserData)->GetNextResult();
}

}  // namespace

TDeclareSpeller::TDeclareSpeller(TServices Services)
    : TDeclareInfo(u"Spellcheck", u"Spell checker", u"Spelling, spell check"),
      Segments(std::make_unique<TSegmentList>(true)),
      ReportList(std::make_unique<TUnknownWordList>()),
      DiscardedList(std::make_unique<TUnknownWordList>()),
      Services_(std::move(Services)) {
  SetBlockValue(DeclareBlock::Value408, 0);
  // Replaces the 0 the base constructor wrote.
  SetBlockValue(DeclareBlock::Value40C, -1);
  // Each entry holds this object's address, so it has to stay alive for as long as the host may
  // call a handler.
  AddFunction(KorvoLanguage::FunctionName, {&ProcessBeginHandler, this}, {&ProcessEndHandler, this},
              {&ProcessSegmentHandler, this}, {&GetFirstResultHandler, this},
              {&GetNextResultHandler, this});
}

TDeclareSpeller::~TDeclareSpeller() {
  // A host that unloads the library in the middle of a job never called ProcessEnd.
  ReleaseProgressDialog();
  // The lists before the speller: words refer to segments, nothing refers to the speller.
  DiscardedList.reset();
  ReportList.reset();
  Segments.reset();
  Speller.reset();
}

// The mode decides which list outlives the job: discarded words for wmFalseAlarms, reported words
// otherwise. Loading and storing both come through here, so they agree as long as the mode is
// unchanged between them.
TUnknownWordList& TDeclareSpeller::RememberedList() {
  return WorkingMode() != wmFalseAlarms ? *ReportList : *DiscardedList;
}

void TDeclareSpeller::ProcessBegin(std::int32_t /*Value*/) {
  // A job begun without the previous one's end still starts clean.
  ReleaseProgressDialog();
  Speller = Services_.CreateSpeller ? Services_.CreateSpeller() : nullptr;
  // The dictionary opens while the host sends the segments.
  if (Speller) Speller->Prepare();
  if (Segments) {
    Segments->Clear();
  } else {
    Segments = std::make_unique<TSegmentList>(true);
  }
  const std::u16string settingsFile = GetSettingsFileName();
  // Starting from the current values means a load that gives up early changes nothing.
  std::uint8_t mode = WorkingMode(), options = Options();
  if (!settingsFile.empty()) LoadSettings(settingsFile, mode, options);
  SetWorkingMode(mode);
  SetOptions(options);
  if (!ReportList) ReportList = std::make_unique<TUnknownWordList>();
  if (!DiscardedList) DiscardedList = std::make_unique<TUnknownWordList>();
  ReportList->Words.Clear();
  DiscardedList->Words.Clear();
  // Has to follow SetWorkingMode, because the loaded mode selects the list, and the clearing
  // above, which would wipe the loaded words. They arrive with a null segment as their instance.
  if (!settingsFile.empty()) LoadWords(settingsFile, RememberedList());
  ReviewResult = 0;
  WordIndex = 0;
  InstanceIndex = 0;
  ProgressDialog_ =
      std::make_unique<TProgressDialog>(TProgressDialog::TTickSource{}, Services_.MakeProgressView);
}

std::int32_t TDeclareSpeller::ProcessSegment(const char* SourceText8, const char* TargetText8,
                                             const char16_t* SourceText, const char16_t* TargetText,
                                             std::int32_t SegmentId) {
  TProgressDialog* progress = ProgressDialog_.get();
  // After a cancel the segment is dropped, but the host gets the same 0 as for a stored one.
  if (progress != nullptr && progress->Cancelled()) return 0;
  if (!Segments) Segments = std::make_unique<TSegmentList>(true);
  Segments->Append(SourceText8, TargetText8, SourceText, TargetText, SegmentId);
  if (progress != nullptr) progress->SegmentAdded();
  return 0;
}

TSpellerResult* TDeclareSpeller::GetFirstResult() {
  // Once a review is confirmed its results stand until ProcessEnd: a second call starts them
  // over. Another review would refill the lists and free the words whose texts the host holds.
  if (ReviewResult == 1) {
    WordIndex = 0;
    InstanceIndex = 0;
    return GetNextResult();
  }
  TProgressDialog* progress = ProgressDialog_.get();
  // ReviewResult is not 1 here, so GetNextResult also answers null after a cancel.
  if (progress != nullptr && progress->Cancelled()) return nullptr;
  if (!Segments || !ReportList || !DiscardedList) {
    ReleaseProgressDialog();
    return nullptr;
  }
  // A supplied review entry takes precedence over the built-in one. Anything it returns other than
  // 1 yields no results.
  ReviewResult =
      Services_.ShowConfirmDialog
          ? Services_.ShowConfirmDialog(Settings, *Segments, *ReportList, *DiscardedList, Speller)
          : ShowConfirmDialog();
  TSpellerResult* result = nullptr;
  if (ReviewResult == 1) {
    // The detail values are set once per review; GetNextResult changes just Word and SegmentId.
    // The same record serves every result, so the host has to read it before asking for the next.
    Result.Detail0 = 0;
    Result.Detail1 = -1;
    Result.Detail2 = -1;
    Result.Detail = &Result.Detail0;
    WordIndex = 0;
    InstanceIndex = 0;
    result = GetNextResult();
  }
  // Harmless if the review has already released the dialog through the pointer it was handed.
  ReleaseProgressDialog();
  return result;
}

std::int32_t TDeclareSpeller::ShowConfirmDialog() {
  // Passes the address of the owning pointer, not of the dialog, so the review can release the
  // dialog itself.
  return ShowSpellerConfirmDialog(nullptr, Settings, *Segments, *ReportList, *DiscardedList,
                                  Speller, {Services_.ReviewRunner.get(), &ProgressDialog_});
}

TSpellerResult* TDeclareSpeller::GetNextResult() {
  // Only a confirmed review has results; any other call order answers null.
  if (!ReportList || ReviewResult != 1 || WordIndex < 0 || WordIndex >= ReportList->Words.Count()) {
    return nullptr;
  }
  TUnknownWord* word = ReportList->Words.Objects(WordIndex);
  // Remembered words carry no segment and are never reported.
  while (InstanceIndex < word->Instances.Count() && word->Instances.Get(InstanceIndex) == nullptr) {
    ++InstanceIndex;
  }
  // No real occurrence is left, as with a word that was only remembered. The search restarts at
  // the next word and ends at the range check above once the words run out.
  if (InstanceIndex >= word->Instances.Count()) {
    InstanceIndex = 0;
    ++WordIndex;
    return GetNextResult();
  }
  // Points at the key stored in the list entry, not at a copy, so it lasts only while ReportList
  // keeps that entry.
  Result.Word = ReportList->Words.Strings(WordIndex).data();  // NUL-terminated
  Result.SegmentId = word->Instances.Get(InstanceIndex)->SegmentId;
  ++InstanceIndex;
  // Moving on now leaves both indexes ready for the next call: after the last instance of word 0
  // they stand at word 1, instance 0.
  if (InstanceIndex >= word->Instances.Count()) {
    InstanceIndex = 0;
    ++WordIndex;
  }
  return &Result;
}

void TDeclareSpeller::ProcessEnd() {
  // The speller is kept after the job; the next ProcessBegin replaces it.
  if (Speller) Speller->FinishPreparing();
  // A cancelled or missing review must not overwrite what earlier jobs remembered, so storing
  // needs both a confirmed result and a runner that allows it.
  if (ReviewResult == 1 && Services_.ReviewRunner && Services_.ReviewRunner->StoresDecisions()) {
    const std::u16string settingsFile = GetSettingsFileName();
    if (!settingsFile.empty() && ReportList && DiscardedList) {
      StoreSettings(settingsFile, WorkingMode(), Options());
      StoreWords(settingsFile, RememberedList());
    }
  }
  ReleaseProgressDialog();
  // From here on the Word pointers given to the host are dead, which is why storing comes first
  // and ReviewResult drops to 0 below.
  DiscardedList.reset();
  ReportList.reset();
  Segments.reset();
  ReviewResult = 0;
  WordIndex = 0;
  InstanceIndex = 0;
}
