#pragma once

// The word tokenizer: cuts one UTF-16 text into a flat, ordered list of classified entries (white
// space, words, markup, numbers, operators, punctuation, special tokens) so that the speller sends
// only real words to the dictionary.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norvik::Lang {

class TNvLWordList;
class TNvLSpecialWordList;
struct TNvLRunCache;
struct TNvLRefineState;

// What an entry is. The value 0 is never produced.
enum TNvLWordKind : std::uint8_t {
  wkSpace = 1,
  wkWord = 2,
  wkMarkup = 3,
  wkNumber = 4,
  wkOperator = 5,
  wkPunctuation = 6,
  wkSpecial = 7,
};

// The kind's name as written in code ("wkWord"), for dumps and messages; "?" for no kind.
const char* WordKindName(TNvLWordKind Kind) noexcept;

// Character-class flags of wkWord (and wkNumber) entries.
constexpr std::uint16_t wfFirstUpper = 0x0001;
constexpr std::uint16_t wfUpper = 0x0002;
constexpr std::uint16_t wfLower = 0x0004;
constexpr std::uint16_t wfDigit = 0x0008;
constexpr std::uint16_t wfHex = 0x0010;
constexpr std::uint16_t wfPunctuation = 0x0020;
constexpr std::uint16_t wfSeparator = 0x0040;
constexpr std::uint16_t wfSymbol = 0x0080;
constexpr std::uint16_t wfAllHex = 0x0100;
constexpr std::uint16_t wfAbbreviation = 0x0200;
constexpr std::uint16_t wfElision = 0x0400;
constexpr std::uint16_t wfOther = 0x0800;

// White-space flags of wkSpace entries, computed on the input text.
constexpr std::uint16_t sfBlank = 0x1;
constexpr std::uint16_t sfTab = 0x2;
constexpr std::uint16_t sfLineBreak = 0x4;
constexpr std::uint16_t sfOther = 0x8;

// Special-token codes held by wkSpecial entries.
constexpr std::uint16_t scIPAddress = 1;
constexpr std::uint16_t scURL = 2;
constexpr std::uint16_t scVersion = 3;
constexpr std::uint16_t scWildcard = 4;
constexpr std::uint16_t scExtension = 5;
constexpr std::uint16_t scEntity = 6;

// Option set, one byte.
using TNvLWordListOptions = std::uint8_t;
constexpr TNvLWordListOptions woUnescapeAuto = 0x1;
constexpr TNvLWordListOptions woUnescape = 0x2;
constexpr TNvLWordListOptions woApostrophe = 0x4;

// One entry; a plain value. Its text is Text[Start, Start + Length).
struct TNvLWord {
  TNvLWordList* Owner = nullptr;
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  std::uint16_t SentenceBreaks = 0;
};

using TNvLWordArray = std::vector<TNvLWord>;

// One row of the operator table.
struct TMapping {
  std::u16string_view Text;
  std::uint16_t Code;
};

// Punctuation that never counts as a break character.
inline constexpr std::array<char16_t, 2> NonBreakingChars = {u'_', u'\u00B7'};

// Delimiter pairs tried around a word, in this order.
inline constexpr std::array<std::u16string_view, 9> OpenDelimiters = {
    u"(*", u"/*", u"(", u"[", u"{", u"<", u"\"", u"'", u"\u00AB"};
inline constexpr std::array<std::u16string_view, 9> CloseDelimiters = {
    u"*)", u"*/", u")", u"]", u"}", u">", u"\"", u"'", u"\u00BB"};

// Longer texts stand before their prefixes, so the first row that matches is the longest operator.
inline constexpr std::array<TMapping, 24> OperatorMappings = {{
    {u"...", 16},    {u"<>", 2},     {u"<=", 4},      {u">=", 6},      {u"==", 1},
    {u"=", 1},       {u"<", 3},      {u">", 5},       {u"\u2260", 2},  {u"\u2264", 4},
    {u"\u2265", 6},  {u"\u2248", 7}, {u"\u2261", 8},  {u"/", 9},       {u"\u2215", 9},
    {u"\u00F7", 9},  {u"-", 10},     {u"\u2212", 10}, {u"\u2310", 11}, {u"\u00B1", 12},
    {u"\u221E", 13}, {u"x", 14},     {u"*", 14},      {u"+", 15},
}};

// Punctuation or symbol, but not one of NonBreakingChars.
bool IsBreakChar(char16_t U) noexcept;

// White space for run scanning and the tag grammar.
bool IsWhiteSpace(char16_t U) noexcept;

// Character-class flags of [First, Last); wfElision depends on Owner's options (none: no option).
std::uint16_t GetCharFlags(const char16_t* First, const char16_t* Last,
                           const TNvLWordList* Owner) noexcept;

// Sets the entry's Flags, and possibly its Kind, from its text.
void Classify(TNvLWord& Entry, std::u16string_view Text) noexcept;

// Recognizes a number, special token or operator at First. Kind comes in as wkWord; on a match the
// token's end is returned with Kind and Flags set, otherwise First with Kind unchanged. Flags hold
// at least the character-class flags of the range either way.
const char16_t* RecognizeSpecial(const char16_t* First, const char16_t* Last, TNvLWordKind& Kind,
                                 const TNvLWordList* Owner, std::uint16_t& Flags) noexcept;

// Position after a markup tag that begins at P in Text, or P when none does.
std::int32_t ScanMarkupTag(std::u16string_view Text, std::int32_t P) noexcept;

// Where a pass keeps the summaries of the run it works on: their storage and the pointer that
// the character-class flags and the recognizers consult.
struct TNvLRunSlot {
  std::unique_ptr<TNvLRunCache>& Storage;
  const TNvLRunCache*& Active;
};

class TNvLWordList {
 public:
  // Text ends at its first NUL. An empty text leaves the list empty.
  TNvLWordList(const std::u16string& Text, TNvLWordListOptions AOptions,
               const TNvLSpecialWordList* SpecialWords);
  virtual ~TNvLWordList();

  // Entries point back at their list, so a list is never copied or moved.
  TNvLWordList(const TNvLWordList&) = delete;
  TNvLWordList& operator=(const TNvLWordList&) = delete;

  TNvLWordListOptions Options = 0;
  TNvLWordArray Words;

  // Empties Words and builds them anew, then runs PostProcess (not for an empty text).
  void Tokenize(const std::u16string& Text, TNvLWordListOptions AOptions,
                const TNvLSpecialWordList* SpecialWords);

  // Classifies the entry, places it at Index (-1: appends) and refines it. Returns its position.
  std::int32_t InsertWord(std::u16string_view Text, TNvLWord Entry, std::int32_t Index);

  // Removes the entry at Index; an index outside the list does nothing.
  void DeleteWord(std::int32_t Index);

  // Position after a markup tag that begins at P in the working copy being scanned, or P.
  std::int32_t ScanTag(std::int32_t P) const noexcept;

  // The post-processing passes over the finished list; nothing on an empty list. A derived class
  // that overrides it builds its words by calling Tokenize from its own constructor (C++ does not
  // dispatch to the override while the base constructor runs).
  virtual void PostProcess(std::u16string_view Text, const TNvLSpecialWordList* SpecialWords);

 protected:
  // Builds an empty list; for derived classes that tokenize from their own constructor.
  explicit TNvLWordList(TNvLWordListOptions AOptions);

 private:
  void AddRun(std::u16string_view Text, std::int32_t A, std::int32_t B, TNvLWordKind Kind);
  // InsertWord for a long word: classified and refined over the run's summaries.
  std::int32_t InsertLongRun(std::u16string_view Text, TNvLWord Entry, std::int32_t Index);
  void Refine(std::u16string_view Text, std::int32_t N, std::int32_t FirstEnd);
  // Refine for the last entry alone, when that comes to the same; false, with Words unchanged,
  // when it does not.
  bool RefineAlone(std::u16string_view Text, std::int32_t N, std::int32_t FirstEnd);

  // The working copy of the text while it is scanned (after escape replacement).
  std::u16string_view FScan;

  // Refinement's work lists (see URefineState.h), kept between runs to spare allocations.
  std::unique_ptr<TNvLRefineState> FRefine;

  // The list the joins of PostProcess rebuild, kept between texts to spare allocations.
  TNvLWordArray FRebuilt;

  // Summaries of the long run being refined (see URunCache.h); FRunCache is set only meanwhile.
  std::unique_ptr<TNvLRunCache> FRunStorage;
  const TNvLRunCache* FRunCache = nullptr;
  friend inline const TNvLRunCache* ActiveRunCache(const TNvLWordList* Owner) noexcept;
};

}  // namespace Norvik::Lang
