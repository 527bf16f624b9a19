#include "tools/host/Findings.h"

#include <algorithm>
#include <map>
#include <unordered_map>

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

std::u16string WordKey(const std::u16string& written) {
  return Norvik::Platform::ContainsLowerLetter(written) ? Norvik::Platform::LowerCase(written)
                                                        : written;
}

std::uint32_t CharacterCount(const std::u16string& text, std::size_t from, std::size_t to) {
  std::uint32_t n = 0;
  to = std::min(to, text.size());
  for (std::size_t i = from; i < to; ++i) {
    // A surrogate pair is one character.
    if (!(IsLowSurrogate(text[i]) && i > from && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)) {
      ++n;
    }
  }
  return n;
}

std::string OriginFile(const std::string& origin) {
  const std::size_t colon = origin.find_last_of(':');
  if (colon != std::string::npos && colon + 1 < origin.size() &&
      origin.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    return origin.substr(0, colon);
  }
  return origin;
}

void LocateFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments,
                    const std::vector<TMaskedText>& checked) {
  // Results of one segment, grouped: tokenize each segment once.
  std::map<std::size_t, std::vector<std::size_t>> bySegment;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].Segment < segments.size()) bySegment[findings[i].Segment].push_back(i);
  }
  for (const auto& [segment, indexes] : bySegment) {
    const TMaskedText& text = checked[segment];
    const std::u16string& written = segments[segment].Target;
    const Norvik::Lang::TNvLWordList list(text.Text, SpellerWordListOptions, nullptr);
    std::unordered_map<std::u16string, std::vector<TCandidate>> byKey;
    for (const Norvik::Lang::TNvLWord& e : list.Words) {
      if (e.Kind != Norvik::Lang::wkWord || e.Length <= 0) continue;
      std::u16string form =
          text.Text.substr(static_cast<std::size_t>(e.Start), static_cast<std::size_t>(e.Length));
      if ((e.Flags & Norvik::Lang::wfAbbreviation) != 0 && form.back() != u'.') form += u'.';
      byKey[WordKey(form)].push_back(
          {static_cast<std::uint32_t>(e.Start), static_cast<std::uint32_t>(e.Length)});
    }
    std::unordered_map<std::u16string, std::size_t> used;
    for (std::size_t i : indexes) {
      TFinding& f = findings[i];
      auto it = byKey.find(f.Word);
      std::size_t& n = used[f.Word];
      if (it == byKey.end() || it->second.empty()) continue;
      // More results than occurrences cannot come from one text: keep to the last one.
      const TCandidate c = it->second[std::min(n, it->second.size() - 1)];
      ++n;
      const std::uint32_t from = text.WrittenOffset(c.Start, written.size());
      const std::uint32_t to = c.Start + c.Length > 0
                                   ? text.WrittenOffset(c.Start + c.Length - 1, written.size()) + 1
                                   : from;
      f.Offset = from;
      f.Length = to > from ? to - from : 0;
      f.Written = written.substr(from, f.Length);
      f.Located = true;
    }
  }
}

void PlaceFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments) {
  for (TFinding& f : findings) {
    if (f.Segment >= segments.size()) continue;
    const THostSegment& s = segments[f.Segment];
    const std::uint32_t offset = f.Located ? f.Offset : 0;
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
      continue;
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
}

}  // namespace KorvoHost
