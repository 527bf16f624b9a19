#pragma once

// The speller of the tests: a target text's words are its blank-separated pieces, and every word
// not in `known` is unknown. Of the exclusion options it honours those in `honoured`: words with
// numbers are not looked up, and words without a lowercase letter are accepted under Uppercase.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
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
    const TExclusionOptions in = Options & honoured;
    WordCount = 0;
    std::int32_t errors = 0;
    const std::u16string target(Segment.Target);
    std::size_t pos = 0;
    while (pos < target.size()) {
      const std::size_t end = std::min(target.find(u' ', pos), target.size());
      const std::u16string w = target.substr(pos, end - pos);
      pos = end + 1;
      if (w.empty()) continue;
      if ((in & ExclusionOption::WordsWithNumbers) != 0 &&
          std::any_of(w.begin(), w.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        continue;
      }
      ++WordCount;
      if (known.count(w) != 0) continue;
      if ((in & ExclusionOption::Uppercase) != 0 && !Norvik::Platform::ContainsLowerLetter(w)) {
        continue;
      }
      ++errors;
      OnUnknownWord(w);
    }
    return errors;
  }

  std::int32_t GetSuggestions(const std::u16string& Word, TStringArray& List) override {
    asked.push_back(Word);
    List = suggestions;
    return static_cast<std::int32_t>(List.size());
  }
};
