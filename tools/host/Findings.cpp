/*
 * Maps each result, a word key and a segment index, back to a stretch of the written target text
 * and then to a line and columns in the file. LocateFindings groups the results by segment, and
 * LocateInSegment tokenizes the checked text again and pairs the n-th result of a key with its
 * n-th occurrence. PlaceFinding turns the offset found into a file position, so locating has to
 * come first. The scratch object carries buffers from one segment to the next.
 */
#include "tools/host/Findings.h"

#include <algorithm>

#include "platform/Text.h"
#include "segment/USegment.h"
#include "spelling/USpellerSpanish.h"

namespace KorvoHost {
namespace {

bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

struct TCandidate {
  std::uint32_t Start, Length;
};

}  // namespace

// One lower-case letter is enough to lower the whole word: "Madrid" gives "madrid", while "NATO"
// stays as written. LocateInSegment builds its keys by the same rule, and the two must agree.
std::u16string WordKey(std::u16string_view written) {
  return Norvik::Platform::ContainsLowerLetter(written) ? Norvik::Platform::LowerCase(written)
                                                        : std::u16string(written);
}

// The view points either into the segment's Target or at the caller's key, so it must not outlive
// them. The segment has to be the one the finding was located in, or the offsets do not fit.
std::u16string_view WrittenForm(const TFinding& finding, const THostSegment& segment) {
  if (!finding.Located) return finding.Word;
  return std::u16string_view(segment.Target).substr(finding.Offset, finding.Length);
}

std::uint32_t CharacterCount(std::u16string_view text, std::size_t from, std::size_t to) {
  std::uint32_t n = 0;
  // Only the end is clamped; a start at or past the end counts 0.
  to = std::min(to, text.size());
  for (std::size_t i = from; i < to; ++i) {
    // A surrogate pair is one character.
    if (!(IsLowSurrogate(text[i]) && i > from && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)) {
      ++n;
    }
  }
  return n;
}

// Only a colon followed by nothing but digits is cut off, so the colon of a drive letter, as in
// "C:\job.tsv", stays.
std::string OriginFile(const std::string& origin) {
  const std::size_t colon = origin.find_last_of(':');
  if (colon != std::string::npos && colon + 1 < origin.size() &&
      origin.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    return origin.substr(0, colon);
  }
  return origin;
}

struct TLocateScratch::TState {
  TState() : List(std::u16string(), SpellerWordListOptions, nullptr) {}
  Norvik::Lang::TNvLWordList List;
  std::u16string Form, Key;
  // The segment's distinct keys, each with the occurrences of a word of that key.
  struct TKey {
    std::u16string_view Word;
    std::vector<TCandidate> Candidates;
    // How many findings of this key have already taken an occurrence.
    std::size_t Used = 0;
  };
  std::vector<TKey> Keys;
  // Only the first KeyCount entries of Keys belong to the current segment. Later ones are left
  // from earlier segments, kept for their buffers, and their Word views must not be read.
  std::size_t KeyCount = 0;
  std::vector<std::uint32_t> KeyOf;  // per finding of the segment
};

TLocateScratch::TLocateScratch() : state_(std::make_unique<TState>()) {}
TLocateScratch::~TLocateScratch() = default;

void LocateInSegment(std::vector<TFinding>& findings, const std::uint32_t* indexes,
                     std::size_t count, const THostSegment& segment, const TMaskedText& checked,
                     TLocateScratch& scratch) {
  TLocateScratch::TState& st = *scratch.state_;
  // A segment has few distinct keys: a short list beats a map.
  st.KeyCount = 0;
  st.KeyOf.clear();
  for (std::size_t n = 0; n < count; ++n) {
    // The views stay valid because the words are held by the caller, not by the findings.
    const std::u16string_view word = findings[indexes[n]].Word;
    std::size_t k = 0;
    while (k < st.KeyCount && st.Keys[k].Word != word) ++k;
    if (k == st.KeyCount) {
      if (st.KeyCount == st.Keys.size()) st.Keys.emplace_back();
      st.Keys[k].Word = word;
      st.Keys[k].Candidates.clear();
      st.Keys[k].Used = 0;
      ++st.KeyCount;
    }
    st.KeyOf.push_back(static_cast<std::uint32_t>(k));
  }
  const std::u16string& text = checked.Text;
  st.List.Tokenize(text, SpellerWordListOptions, nullptr);
  for (const Norvik::Lang::TNvLWord& e : st.List.Words) {
    if (e.Kind != Norvik::Lang::wkWord || e.Length <= 0) continue;
    const std::u16string_view slice = std::u16string_view(text).substr(
        static_cast<std::size_t>(e.Start), static_cast<std::size_t>(e.Length));
    std::u16string_view form = slice;
    // An abbreviation is compared with its period even when the token leaves it out, but the
    // candidate below keeps the token's own Start and Length.
    if ((e.Flags & Norvik::Lang::wfAbbreviation) != 0 && form.back() != u'.') {
      st.Form.assign(slice);
      st.Form += u'.';
      form = st.Form;
    }
    std::u16string_view key = form;
    if (Norvik::Platform::ContainsLowerLetter(form)) {
      // Form and Key are separate buffers because form may already be a view into Form.
      Norvik::Platform::LowerCaseInto(form, st.Key);
      key = st.Key;
    }
    for (std::size_t k = 0; k < st.KeyCount; ++k) {
      if (st.Keys[k].Word == key) {
        st.Keys[k].Candidates.push_back(
            {static_cast<std::uint32_t>(e.Start), static_cast<std::uint32_t>(e.Length)});
        break;
      }
    }
  }
  const std::size_t writtenLength = segment.Target.size();
  for (std::size_t n = 0; n < count; ++n) {
    TLocateScratch::TState::TKey& key = st.Keys[st.KeyOf[n]];
    // With no occurrence the finding is left untouched, so Located keeps its default of false.
    if (key.Candidates.empty()) continue;
    // More results than occurrences cannot come from one text: keep to the last one.
    const TCandidate c = key.Candidates[std::min(key.Used, key.Candidates.size() - 1)];
    ++key.Used;
    TFinding& f = findings[indexes[n]];
    // The last unit is mapped and one added, instead of mapping the end, so that the stretch stops
    // right at the word's last written unit. With unchanged offsets, Start 4 and Length 3 map
    // units 4 and 6, giving 4 to 7.
    const std::uint32_t from = checked.WrittenOffset(c.Start, writtenLength);
    const std::uint32_t to = c.Start + c.Length > 0
                                 ? checked.WrittenOffset(c.Start + c.Length - 1, writtenLength) + 1
                                 : from;
    f.Offset = from;
    f.Length = to > from ? to - from : 0;
    f.Located = true;
  }
}

void LocateFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments,
                    const std::function<TMaskedText(std::size_t)>& checked) {
  // Results of one segment, grouped: tokenize each segment once.
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    // Findings with a segment index out of range are skipped and stay unlocated.
    if (findings[i].Segment < segments.size()) order.push_back(static_cast<std::uint32_t>(i));
  }
  // The sort must be stable: the order of results within a segment decides which occurrence each
  // one gets.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return findings[a].Segment < findings[b].Segment;
  });
  TLocateScratch scratch;
  for (std::size_t from = 0; from < order.size();) {
    const std::size_t segment = findings[order[from]].Segment;
    std::size_t to = from;
    while (to < order.size() && findings[order[to]].Segment == segment) ++to;
    LocateInSegment(findings, order.data() + from, to - from, segments[segment], checked(segment),
                    scratch);
    from = to;
  }
}

void PlaceFinding(TFinding& f, const THostSegment& s) {
  // An unlocated finding is placed where the target text starts.
  const std::uint32_t offset = f.Located ? f.Offset : 0;
  // Finds the last place starting at or before the offset, which needs TargetPlaces in ascending
  // order of Offset.
  auto it = std::upper_bound(s.TargetPlaces.begin(), s.TargetPlaces.end(),
                             static_cast<std::size_t>(offset),
                             [](std::size_t o, const TTextPlace& p) { return o < p.Offset; });
  if (it == s.TargetPlaces.begin()) {
    // Only the segment's line is known, not where on it the word stands.
    f.Line = static_cast<std::uint32_t>(s.Line);
    if (f.Line == 0) {
      const std::size_t colon = s.Origin.find_last_of(':');
      if (colon != std::string::npos && OriginFile(s.Origin) != s.Origin) {
        f.Line = static_cast<std::uint32_t>(std::stoul(s.Origin.substr(colon + 1)));
      }
    }
    f.Column = 0;
    f.EndColumn = 0;
    return;
  }
  const TTextPlace& p = *(it - 1);
  auto line = static_cast<std::uint32_t>(p.Line);
  auto column = static_cast<std::uint32_t>(p.Column);
  for (std::size_t i = p.Offset; i < offset && i < s.Target.size(); ++i) {
    if (s.Target[i] == u'\n') {
      ++line;
      column = 1;
    } else if (!IsLowSurrogate(s.Target[i])) {
      ++column;
    }
  }
  f.Line = line;
  f.Column = column;
  f.EndColumn = column + CharacterCount(s.Target, offset, offset + f.Length);
}

void PlaceFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments) {
  for (TFinding& f : findings) {
    if (f.Segment < segments.size()) PlaceFinding(f, segments[f.Segment]);
  }
}

}  // namespace KorvoHost
