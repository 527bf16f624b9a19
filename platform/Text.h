#pragma once

// Text services of the platform: case mapping, the one locale-aware comparison, number formatting
// and conversions between UTF-16 and 8-bit encodings. Windows uses the Win32 calls; elsewhere ICU
// and iconv stand in with the same contracts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Norvik::Platform {

// Lower-cases under the thread locale, one code unit at a time, so the length never changes.
std::u16string LowerCase(std::u16string_view text);
// The same into a buffer that the caller keeps between words.
void LowerCaseInto(std::u16string_view text, std::u16string& out);

// The calling thread's locale for case mapping, and setting it on another thread, so that worker
// threads map case exactly as the thread that started them (0 where there is no such setting).
std::uint32_t ThreadTextLocale() noexcept;
void SetThreadTextLocale(std::uint32_t locale) noexcept;

// True when at least one code unit is a lowercase letter (category Ll).
bool ContainsLowerLetter(std::u16string_view text) noexcept;

// The whole-word search every rule shares: the offset of the first case-sensitive occurrence of
// Word in Text, at or after From, with no letter directly before or after it (a digit or a
// punctuation mark may touch it). npos when there is none, and for an empty Word.
std::size_t FindWholeWordFrom(std::u16string_view Word, std::u16string_view Text,
                              std::size_t From = 0) noexcept;

// The locale-aware, case-sensitive comparison under the user's default locale (-1, 0, +1). Every
// ordering and equality that must follow the user's language goes through this function.
int CompareLocale(std::u16string_view a, std::u16string_view b);

// The same comparison ignoring case; orders the right-hand list of the review.
int CompareLocaleIgnoreCase(std::u16string_view a, std::u16string_view b);

// Appends to keys a sort key of text: byte strings whose order, by unsigned bytes, is that of
// CompareLocale (CompareLocaleIgnoreCase), and which are equal exactly when it counts the texts
// equal. Sorting many texts compares short keys instead of running the collator each time.
// False, and keys as they were, where the platform gives no such keys.
bool AppendLocaleSortKey(std::u16string_view text, std::string& keys);
bool AppendLocaleSortKeyIgnoreCase(std::u16string_view text, std::string& keys);

// The first eight bytes of a sort key as a number that orders as the bytes do (a shorter key is
// padded with zeros, which sort first, as its end does): most comparisons of keys end there.
std::uint64_t SortKeyHead(std::string_view key) noexcept;

// The positions of sort keys in their byte order, keys that are equal keeping their order.
std::vector<std::uint32_t> StableOrderOfSortKeys(const std::vector<std::string_view>& keys);

// The positions of texts in their order under CompareLocaleIgnoreCase (CompareLocale when
// ignoreCase is false); texts it counts equal keep their order. By sort keys where the platform
// gives them.
std::vector<std::uint32_t> StableLocaleOrder(const std::vector<std::u16string_view>& texts,
                                             bool ignoreCase);

// Exact string match ignoring case, as a list control's exact-string search does: equal once
// both are lower-cased, so LowerCase gives a key that hashes the same equivalence.
bool SameTextIgnoreCase(std::u16string_view a, std::u16string_view b);

// A whole number with the user's thousands separator and no decimals ("1,500,000").
std::u16string FormatThousands(double value);

// The user's thousands separator (may be empty).
std::u16string ThousandsSeparator();

// Code page 0 is the system ANSI code page; 65001 is UTF-8. Characters that the target cannot
// represent become the conversion's replacement character; invalid input never throws.
constexpr std::uint32_t CP_SystemAnsi = 0;
constexpr std::uint32_t CP_Utf8 = 65001;

std::u16string ToUtf16(std::string_view bytes, std::uint32_t codePage);
std::string FromUtf16(std::u16string_view text, std::uint32_t codePage);

inline std::u16string Utf8ToUtf16(std::string_view s) { return ToUtf16(s, CP_Utf8); }
inline std::string Utf16ToUtf8(std::u16string_view s) { return FromUtf16(s, CP_Utf8); }
inline std::u16string AnsiToUtf16(std::string_view s) { return ToUtf16(s, CP_SystemAnsi); }
inline std::string Utf16ToAnsi(std::u16string_view s) { return FromUtf16(s, CP_SystemAnsi); }

// One code point (a scalar value, U+0000..U+10FFFF) appended to Out as UTF-8.
void AppendUtf8(std::uint32_t CodePoint, std::string& Out);

// UTF-8 to the given code page (0: system ANSI), as the dictionary wants its words.
std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage);

// Length of a NUL-terminated UTF-16 text.
std::size_t StrLen16(const char16_t* text) noexcept;

}  // namespace Norvik::Platform
