// The check run: every segment through the language speller into the review dialog, the user's
// earlier decisions put back, the status line, and after OK the commit of the decisions into the
// job's two word lists.

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "progress/UProgressDialog.h"
#include "review/USpellerConfirmDialog.h"

namespace {

// Releases the job's progress dialog on every way out of the review entry.
struct TProgressRelease {
  std::unique_ptr<TProgressDialog>* Progress;
  ~TProgressRelease() {
    if (Progress != nullptr) Progress->reset();
  }
};

// Pads a text with blanks to a field width, left-aligned.
std::u16string LeftAligned(std::u16string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), u' ');
  return text;
}

std::u16string Decimal(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u", value);
  return Norvik::Platform::Utf8ToUtf16(buf);
}

// The speller's work of a check run spread over worker threads: chunks of segments are checked
// ahead in any order, and the host's thread takes their results chunk by chunk in segment order,
// so that the found words, their instances and every figure come out as from one thread. Only a
// bounded window of chunks is ahead of the host at any time.
class TParallelCheck {
 public:
  struct TChunk {
    std::int32_t Index = -1;  // chunk number; -1 while unused
    bool Done = false;
    std::vector<std::int32_t> Errors, Words;  // per segment
    std::vector<std::uint32_t> SegmentEnds;   // per segment: end of its occurrences
    std::vector<std::uint32_t> Occurrences;   // per unknown occurrence: its spelling
    // The chunk's distinct spellings, one after the other: the host's thread looks each up in
    // the found words once per chunk, not once per occurrence.
    std::vector<std::uint32_t> SpellingEnds;
    std::u16string Spellings;
    std::u16string_view Spelling(std::uint32_t k) const {
      const std::uint32_t from = k == 0 ? 0 : SpellingEnds[k - 1];
      return std::u16string_view(Spellings).substr(from, SpellingEnds[k] - from);
    }
  };

  TParallelCheck(IKVSpeller& speller, const TSegmentList& segments, std::uint8_t options,
                 unsigned threads)
      : speller_(speller), segments_(segments), options_(options) {
    const std::int32_t count = segments.Count();
    chunkSize_ = std::clamp<std::int32_t>(count / static_cast<std::int32_t>(threads * 16), 16, 512);
    chunkCount_ = (count + chunkSize_ - 1) / chunkSize_;
    slots_.resize(threads * 4);
    const std::uint32_t locale = Norvik::Platform::ThreadTextLocale();
    for (unsigned t = 0; t < threads; ++t) {
      try {
        workers_.emplace_back([this, locale] { Work(locale); });
      } catch (const std::system_error&) {
        break;  // fewer workers; with none the caller checks alone
      }
    }
  }

  ~TParallelCheck() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    space_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  TParallelCheck(const TParallelCheck&) = delete;
  TParallelCheck& operator=(const TParallelCheck&) = delete;

  bool Running() const noexcept { return !workers_.empty(); }
  std::int32_t ChunkSize() const noexcept { return chunkSize_; }

  // The results of chunk k, once ready; the chunks before it are given back to the workers.
  const TChunk& Take(std::int32_t k) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (released_ < k) {
      // One slot more for every chunk given back: as many workers may start one.
      if (k - released_ == 1) {
        space_.notify_one();
      } else {
        space_.notify_all();
      }
      released_ = k;
    }
    TChunk& chunk = slots_[static_cast<std::size_t>(k) % slots_.size()];
    ready_.wait(lock, [&] { return error_ || (chunk.Index == k && chunk.Done); });
    if (error_) std::rethrow_exception(error_);
    return chunk;
  }

 private:
  class TSink final : public IKVUnknownSink {
   public:
    TChunk* chunk = nullptr;
    std::unordered_map<std::u16string, std::uint32_t> ids;  // spelling -> its number in chunk
    std::u16string key;
    void Unknown(std::u16string_view Word) override {
      key.assign(Word);
      const auto [it, fresh] =
          ids.try_emplace(key, static_cast<std::uint32_t>(chunk->SpellingEnds.size()));
      if (fresh) {
        chunk->Spellings.append(Word);
        chunk->SpellingEnds.push_back(static_cast<std::uint32_t>(chunk->Spellings.size()));
      }
      chunk->Occurrences.push_back(it->second);
    }
  };

  void Work(std::uint32_t locale) {
    Norvik::Platform::SetThreadTextLocale(locale);
    TSink sink;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      space_.wait(lock, [&] {
        return stop_ || next_ >= chunkCount_ ||
               next_ < released_ + static_cast<std::int32_t>(slots_.size());
      });
      if (stop_ || next_ >= chunkCount_) return;
      const std::int32_t k = next_++;
      TChunk& chunk = slots_[static_cast<std::size_t>(k) % slots_.size()];
      chunk.Index = k;
      chunk.Done = false;
      lock.unlock();
      try {
        Fill(chunk, k, sink);
      } catch (...) {
        lock.lock();
        if (!error_) error_ = std::current_exception();
        stop_ = true;
        ready_.notify_all();
        space_.notify_all();
        return;
      }
      lock.lock();
      chunk.Done = true;
      ready_.notify_all();
    }
  }

  void Fill(TChunk& chunk, std::int32_t k, TSink& sink) {
    chunk.Errors.clear();
    chunk.Words.clear();
    chunk.SegmentEnds.clear();
    chunk.Occurrences.clear();
    chunk.SpellingEnds.clear();
    chunk.Spellings.clear();
    sink.chunk = &chunk;
    sink.ids.clear();
    const std::int32_t first = k * chunkSize_;
    const std::int32_t last = std::min(first + chunkSize_, segments_.Count());
    speller_.CheckAheadConcurrently(segments_, first, last, options_, sink);
    for (std::int32_t i = first; i < last; ++i) {
      std::int32_t words = 0;
      const std::int32_t errors =
          speller_.CheckSegmentConcurrently(*segments_.Get(i), options_, words, sink);
      chunk.Errors.push_back(errors);
      chunk.Words.push_back(words);
      chunk.SegmentEnds.push_back(static_cast<std::uint32_t>(chunk.Occurrences.size()));
    }
  }

  IKVSpeller& speller_;
  const TSegmentList& segments_;
  const std::uint8_t options_;
  std::int32_t chunkSize_ = 1, chunkCount_ = 0;
  std::vector<TChunk> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable ready_, space_;
  std::int32_t next_ = 0;      // the next chunk a worker takes
  std::int32_t released_ = 0;  // chunks before this one are merged
  bool stop_ = false;
  std::exception_ptr error_;
};

// Segments from which a check run spreads over the processors.
constexpr std::int32_t ParallelFrom = 64;

}  // namespace

std::int32_t ShowSpellerConfirmDialog(void* Owner, TSettings& Settings, TSegmentList& Segments,
                                      TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                      const IKVSpellerRef& Speller, const TReviewContext& Context) {
  TProgressRelease release{Context.Progress};
  if (Context.Runner == nullptr) return 2;
  TProgressDialog* progress = Context.Progress != nullptr ? Context.Progress->get() : nullptr;
  auto dialog = std::make_unique<TSpellerConfirmDialog>(Context.Runner->Environment());
  dialog->Setup(Settings, &Segments, &ReportList, &DiscardedList, Speller, progress);
  if (!dialog->RunSpellCheck(false)) return 2;
  dialog->ReleaseProgressDialog();
  if (Context.Progress != nullptr) Context.Progress->reset();
  const std::int32_t result = Context.Runner->RunModal(*dialog, Owner);
  if (result == 1) {
    Settings = dialog->Settings();
    dialog->CommitWords();
  }
  return result == 1 ? 1 : 2;
}

void TSpellerConfirmDialog::Setup(TSettings Value, TSegmentList* Segments_,
                                  TUnknownWordList* ReportList_, TUnknownWordList* DiscardedList_,
                                  IKVSpellerRef Speller_, TProgressDialog* Progress_) {
  SetSettings(Value);
  ProgressDialog = Progress_;
  Segments = Segments_;
  ReportList = ReportList_;
  DiscardedList = DiscardedList_;
  Speller = std::move(Speller_);
  ListView_.SetSpeller(Speller);
  ListView_.SetSortOrder(2, WorkingMode() != wmMisspellings);
}

bool TSpellerConfirmDialog::RunSpellCheck(bool KeepDecisions) {
  const bool ownBar = ProgressDialog == nullptr;
  if (ownBar) {
    MainProgressBar_.Left = MainStatusBar_.Left + 1;
    MainProgressBar_.Top = MainStatusBar_.Top + 2;
    MainProgressBar_.Width = MainStatusBar_.Width * 2 / 3;
    MainProgressBar_.Height = MainStatusBar_.Height - 2;
    MainProgressBar_.Position = 0;
    MainProgressBar_.Max = Segments != nullptr ? Segments->Count() : 0;
    MainProgressBar_.Visible = true;
    ProgressChanged();
  }
  // The dialog's own bar goes away however the run ends.
  struct THideBar {
    TSpellerConfirmDialog& dialog;
    bool own;
    ~THideBar() {
      if (!own) return;
      dialog.MainProgressBar_.Visible = false;
      try {
        dialog.ProgressChanged();
      } catch (...) {
        // Hiding a bar must not turn an ending run into a failure.
      }
    }
  } hideBar{*this, ownBar};
  if (KeepDecisions) SaveDecisions();
  const bool result = DoSpellCheck();
  RestoreDecisions();
  ShowCheckStatus();
  Lists_.Edit().UnknownWords->Sort();
  ListView_.RefitSampleColumn();
  SelectFirstItems();
  return result;
}

void TSpellerConfirmDialog::SaveDecisions() {
  if (ReportList != nullptr) ReportList->Words.Clear();
  if (DiscardedList != nullptr) DiscardedList->Words.Clear();
  TUnknownWordList* target = WorkingMode() == wmFalseAlarms ? DiscardedList : ReportList;
  if (target == nullptr) return;
  for (const auto& entry : Lists_.ExcludedListBox().Entries) target->Add(entry.Text, nullptr);
}

bool TSpellerConfirmDialog::DoSpellCheck() {
  // The run refills the lists wholesale.
  auto edit = Lists_.Edit();
  TUnknownWordList* const FoundWords = edit.FoundWords;
  TUnknownWordSortedList* const UnknownWords = edit.UnknownWords;
  TWordListViewState& WordListView = edit.WordListView;
  TExcludedListBox& ExcludedListBox = edit.ExcludedListBox;
  TSegmentData* current = nullptr;
  // The new words take their places in the sorted list when the run ends (or stops).
  std::optional<TUnknownWordList::TBatch> batch;
  const IKVSpeller::TOnUnknownWord OnUnknownWord = [&batch, &current](const std::u16string& Word) {
    batch->Add(Word, current);
  };
  TProgressDialog* progress = ProgressDialog;
  if (progress != nullptr) progress->BringToFront();

  ElapsedTime_ = 0;
  TotalWords_ = 0;
  WordListView.SetRowCount(0);
  UnknownWords->Clear();
  ExcludedListBox.Clear();
  FoundWords->Words.Clear();
  if (!Speller) return false;
  batch.emplace(*FoundWords);
  const std::int32_t count = Segments != nullptr ? Segments->Count() : 0;
  const bool concurrently = count >= ParallelFrom && Norvik::Platform::ProcessorCount() > 1 &&
                            Speller->ChecksConcurrently();
  // Before the wait for the dictionary, so that what more the speller opens overlaps it.
  if (concurrently) Speller->PrepareForSegments(count);
  if (!Speller->IsReady()) return false;

  const std::uint32_t start = Now();
  struct TElapsed {
    TSpellerConfirmDialog& dialog;
    std::uint32_t start;
    ~TElapsed() { dialog.ElapsedTime_ = dialog.Now() - start; }
  } elapsed{*this, start};

  if (progress != nullptr) {
    progress->UpdateDisplay();
    if (progress->Cancelled()) return false;
  }
  std::uint32_t nextTick = 0;
  const std::uint8_t options = Options();
  // What follows one segment's check: the figures, the progress and a cancellation.
  const auto checked = [&](std::int32_t i, std::int32_t errors, std::int32_t wordCount) {
    TotalWords_ += wordCount;
    if (progress != nullptr) {
      progress->SegmentChecked(errors > 0, TotalWords_, FoundWords->Words.Count());
      if (progress->Cancelled()) return false;
    } else if (i == 0) {
      nextTick = Now() + 1000;
    } else if (i % 4096 == 0) {
      const std::uint32_t t = Now();
      if (t > nextTick) {
        nextTick += 1000;
        MainProgressBar_.Position = i + 1;
        ProgressChanged();
      }
    }
    return true;
  };
  const unsigned processors = Norvik::Platform::ProcessorCount();
  std::unique_ptr<TParallelCheck> parallel;
  if (concurrently) {
    parallel = std::make_unique<TParallelCheck>(*Speller, *Segments, options, processors);
    if (!parallel->Running()) parallel.reset();
  }
  if (parallel) {
    std::u16string word;
    std::vector<TUnknownWord*> resolved;  // per spelling of the chunk, once added
    const std::int32_t chunkSize = parallel->ChunkSize();
    for (std::int32_t first = 0; first < count; first += chunkSize) {
      const auto& chunk = parallel->Take(first / chunkSize);
      resolved.assign(chunk.SpellingEnds.size(), nullptr);
      const std::int32_t last = std::min(count, first + chunkSize);
      std::size_t w = 0;
      for (std::int32_t i = first; i < last; ++i) {
        const auto at = static_cast<std::size_t>(i - first);
        current = Segments->Get(i);
        for (; w < chunk.SegmentEnds[at]; ++w) {
          const std::uint32_t k = chunk.Occurrences[w];
          // A spelling met again in the chunk is the same word: Add would find it by that
          // spelling and change nothing but its instances.
          if (resolved[k] != nullptr) {
            resolved[k]->Instances.Add(current);
            continue;
          }
          word.assign(chunk.Spelling(k));
          resolved[k] = batch->Add(word, current);
        }
        if (!checked(i, chunk.Errors[at], chunk.Words[at])) return false;
      }
    }
  } else {
    for (std::int32_t i = 0; i < count; ++i) {
      current = Segments->Get(i);
      std::int32_t wordCount = 0;
      const std::int32_t errors =
          Speller->CheckSegment(*current, options, wordCount, OnUnknownWord);
      if (!checked(i, errors, wordCount)) return false;
    }
  }
  parallel.reset();
  batch->Finish();
  FoundWords->Words.ForEachObject([UnknownWords](TUnknownWord* word) { UnknownWords->Add(word); });
  WordListView.SetRowCount(UnknownWords->Count());
  ElapsedTime_ = Now() - start;
  if (progress != nullptr) {
    progress->UpdateDisplay();
    Norvik::Platform::SleepMs(10);
    progress->Show();
  }
  return true;
}

void TSpellerConfirmDialog::RestoreDecisions() {
  TUnknownWordList* remembered = WorkingMode() == wmFalseAlarms ? DiscardedList : ReportList;
  if (remembered == nullptr) return;
  if (!Lists_.ExcludedListBox().Entries.empty()) {
    remembered->Words.ForEachObject(
        [this](const TUnknownWord* word) { Lists_.DiscardWord(std::u16string(word->Text)); });
    return;
  }
  // The run refills the lists wholesale.
  auto edit = Lists_.Edit();
  TUnknownWordSortedList* const UnknownWords = edit.UnknownWords;
  TWordListViewState& WordListView = edit.WordListView;
  TExcludedListBox& ExcludedListBox = edit.ExcludedListBox;
  // Into an empty right-hand list, in one pass: one DiscardWord per remembered word searches
  // the whole word list and shifts both lists each time, minutes for a hundred thousand words.
  // The outcome is that of DiscardWord for each remembered word in list order.
  std::unordered_map<std::u16string, std::int32_t> order;  // Text -> its remembered position
  std::int32_t position = 0;
  remembered->Words.ForEachObject([&order, &position](const TUnknownWord* word) {
    if (!word->Text.empty()) order.emplace(word->Text, position);
    ++position;
  });
  if (order.empty()) return;
  std::vector<std::pair<std::int32_t, TUnknownWord*>> moving;
  std::vector<TUnknownWord*> staying;
  std::vector<bool> selected;
  std::int32_t row = 0;
  for (TUnknownWord* word : *UnknownWords) {
    // The first word with a remembered text moves, as IndexOfWord finds the first.
    const auto hit = word != nullptr ? order.find(std::u16string(word->Text)) : order.end();
    if (hit != order.end()) {
      moving.emplace_back(hit->second, word);
      order.erase(hit);
    } else {
      staying.push_back(word);
      selected.push_back(WordListView.IsSelected(row));
    }
    ++row;
  }
  if (moving.empty()) return;
  std::sort(moving.begin(), moving.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TExcludedListBox::TEntry> entries;
  entries.reserve(moving.size());
  for (const auto& m : moving) entries.push_back({std::u16string(m.second->Text), m.second, true});
  ExcludedListBox.AddItems(std::move(entries));
  UnknownWords->Clear();
  for (TUnknownWord* word : staying) UnknownWords->Add(word);
  // The view loses the moved rows one at a time, as it would have.
  const auto before = static_cast<std::int32_t>(WordListView.Selected.size());
  selected.resize(WordListView.Selected.size(), false);
  WordListView.Selected = std::move(selected);
  for (std::int32_t count = before - 1; count >= UnknownWords->Count(); --count) {
    WordListView.SetRowCount(count);
  }
  WordListView.SetRowCount(UnknownWords->Count());
}

std::u16string TSpellerConfirmDialog::CheckStatusText(std::uint32_t Elapsed, std::int32_t Words) {
  std::u16string text = Elapsed < 10000 ? u"Elapsed Time " + Decimal(Elapsed) + u"ms"
                                        : u"Elapsed Time: " + Decimal(Elapsed / 1000) + u"s";
  text += u"    Total Words: " +
          LeftAligned(Norvik::Platform::FormatThousands(static_cast<double>(Words)), 10);
  if (Elapsed > 0) {
    const double rate = static_cast<double>(Words) / Elapsed * 1000.0;
    text += u"   (" + Norvik::Platform::FormatThousands(rate) + u" word/s)";
  }
  return text;
}

void TSpellerConfirmDialog::ShowCheckStatus() {
  MainStatusBar_.Panel0 = CheckStatusText(ElapsedTime_, TotalWords_);
  Changes_.Captions = true;
}

void TSpellerConfirmDialog::SelectFirstItems() { Lists_.SelectFirstItems(); }

void TSpellerConfirmDialog::CommitWords() {
  if (ReportList == nullptr || DiscardedList == nullptr) return;
  // The commit takes the found words out of the lists.
  auto edit = Lists_.Edit();
  TUnknownWordList* const FoundWords = edit.FoundWords;
  const TUnknownWordSortedList* const UnknownWords = edit.UnknownWords;
  const TExcludedListBox& ExcludedListBox = edit.ExcludedListBox;
  ReportList->Words.Clear();
  DiscardedList->Words.Clear();
  // Which words the user left where, looked up once instead of once per word. A word that stands
  // in the list itself, under its own text, is found by its address; the texts are gathered only
  // when another word has to be looked up by its text.
  const bool falseAlarms = WorkingMode() == wmFalseAlarms;
  std::vector<const TUnknownWord*> listed;
  if (falseAlarms) {
    listed.assign(UnknownWords->begin(), UnknownWords->end());
  } else {
    listed.reserve(ExcludedListBox.Entries.size());
    for (const auto& e : ExcludedListBox.Entries) {
      if (e.Word != nullptr && e.Text == e.Word->Text) listed.push_back(e.Word);
    }
  }
  std::sort(listed.begin(), listed.end());
  std::unordered_set<std::u16string> texts;
  bool textsGathered = false;
  const auto listedText = [&](const TUnknownWord* w) {
    if (!textsGathered) {
      textsGathered = true;
      if (falseAlarms) {
        for (TUnknownWord* u : *UnknownWords) texts.emplace(u->Text);
      } else {
        for (const auto& e : ExcludedListBox.Entries)
          texts.insert(Norvik::Platform::LowerCase(e.Text));
      }
    }
    return falseAlarms ? texts.count(std::u16string(w->Text)) != 0
                       : texts.count(Norvik::Platform::LowerCase(w->Text)) != 0;
  };
  // The found words leave their list at one go, and go into the stored lists in its order with
  // no comparison; the reported ones keep their texts in its store, which goes with them.
  TTextArena store;
  std::vector<TUnknownWord*> toReport, toDiscard;
  for (TUnknownWord* w : FoundWords->ExtractAll(&store)) {
    if (std::binary_search(listed.begin(), listed.end(), w) || listedText(w)) {
      toReport.push_back(w);
    } else if (falseAlarms) {
      toDiscard.push_back(w);
    } else {
      delete w;
    }
  }
  ReportList->Words.AppendInOrder(toReport, &store);
  DiscardedList->Words.AppendInOrder(toDiscard);
}

void TSpellerConfirmDialog::ProgressChanged() {
  if (View_ != nullptr) View_->CheckProgress(MainProgressBar_);
}
