#pragma once

// The speller of the tests: a target text's words are its blank-separated pieces, and every word
// not in `known` is unknown. Of the exclusion options it honours those in `honoured`: words with
// numbers are not looked up, and words without a lowercase letter are accepted under Uppercase.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/Text.h"

class TFakeSpeller : public IKVSpeller {
 public:
  std::set<std::u16string> known;
  bool ready = true;
  TExclusionOptions honoured = 0;
  // Runs before each segment is checked.
  std::function<void(const TSegmentData&)> beforeSegment;
  // What GetSuggestions answers, and the words it was asked about.
  TStringArray suggestions;
  std::vector<std::u16string> asked;

  bool IsReady() override { return ready; }

  std::int32_t CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                            std::int32_t& WordCount, const TOnUnknownWord& OnUnknownWord) override {
    if (beforeSegment) beforeSegment(Segment);
    return Check(Segment, Options, WordCount,
                 [&](std::u16string_view w) { OnUnknownWord(std::u16string(w)); });
  }

  std::int32_t GetSuggestions(const std::u16string& Word, TStringArray& List) override {
    asked.push_back(Word);
    List = suggestions;
    return static_cast<std::int32_t>(List.size());
  }

 protected:
  // Reads only the speller's settings, so that workers may share it.
  template <typename F>
  std::int32_t Check(const TSegmentData& Segment, std::uint8_t Options, std::int32_t& WordCount,
                     F report) const {
    const TExclusionOptions in = Options & honoured;
    WordCount = 0;
    std::int32_t errors = 0;
    const std::u16string_view target = Segment.Target;
    std::size_t pos = 0;
    while (pos < target.size()) {
      const std::size_t end = std::min(target.find(u' ', pos), target.size());
      const std::u16string_view w = target.substr(pos, end - pos);
      pos = end + 1;
      if (w.empty()) continue;
      if ((in & ExclusionOption::WordsWithNumbers) != 0 &&
          std::any_of(w.begin(), w.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        continue;
      }
      ++WordCount;
      if (known.count(std::u16string(w)) != 0) continue;
      if ((in & ExclusionOption::Uppercase) != 0 && !Norvik::Platform::ContainsLowerLetter(w)) {
        continue;
      }
      ++errors;
      report(w);
    }
    return errors;
  }
};

// The same speller checking on worker threads as well, where some segments take much longer than
// others (so that chunks finish out of order) and one may fail. It honours words with numbers.
class TConcurrentFakeSpeller : public TFakeSpeller {
 public:
  bool concurrent = true;
  bool adversarial = true;
  std::int32_t throwAt = -1;  // a worker fails on the segment with this id
  std::atomic<int> concurrentCalls{0};

  TConcurrentFakeSpeller() { honoured = ExclusionOption::WordsWithNumbers; }

  bool ChecksConcurrently() override { return concurrent; }

  std::int32_t CheckSegmentConcurrently(const TSegmentData& Segment, std::uint8_t Options,
                                        std::int32_t& WordCount, IKVUnknownSink& Sink) override {
    ++concurrentCalls;
    if (Segment.SegmentId == throwAt) throw std::runtime_error("speller failed");
    if (adversarial) {
      // Early segments slow, late ones fast: the last chunks are done first.
      const auto id = static_cast<unsigned>(Segment.SegmentId);
      if (id % 97 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
      if (id % 7 == 0) std::this_thread::yield();
    }
    return Check(Segment, Options, WordCount, [&](std::u16string_view w) { Sink.Unknown(w); });
  }
};
