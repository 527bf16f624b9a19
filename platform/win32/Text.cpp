/*
 * Handles case, ordering, number formatting and code pages with the Win32 locale functions.
 * Lowercasing follows the thread's locale, while comparison and number formatting follow the
 * user's default locale. Conversion between byte encodings goes through UTF-16. Where a system
 * call fails, the functions fall back to plain results such as unchanged text, code unit order or
 * an empty string.
 */
#include "platform/Text.h"

#include <windows.h>

#include <cmath>

namespace Norvik::Platform {
namespace {

// A view need not end in a terminator, so this pointer must be passed together with Len.
const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }
int Len(std::u16string_view s) { return static_cast<int>(s.size()); }

UINT WinCodePage(std::uint32_t codePage) { return codePage == 0 ? CP_ACP : codePage; }

}  // namespace

std::u16string LowerCase(std::u16string_view text) {
  std::u16string out;
  LowerCaseInto(text, out);
  return out;
}

void LowerCaseInto(std::u16string_view text, std::u16string& out) {
  out.assign(text);
  if (out.empty()) return;
  // LCMAP_LOWERCASE maps code unit by code unit, so the length stays.
  int n = LCMapStringW(GetThreadLocale(), LCMAP_LOWERCASE, W(text), Len(text),
                       reinterpret_cast<wchar_t*>(out.data()), Len(out));
  // A failed mapping returns 0 and may leave the buffer half written, so the original text is put
  // back.
  if (n != Len(out)) out.assign(text);
}

std::uint32_t ThreadTextLocale() noexcept { return GetThreadLocale(); }

void SetThreadTextLocale(std::uint32_t locale) noexcept {
  if (locale != 0) SetThreadLocale(locale);
}

int CompareLocale(std::u16string_view a, std::u16string_view b) {
  int r = CompareStringW(LOCALE_USER_DEFAULT, 0, W(a), Len(a), W(b), Len(b));
  if (r == 0) return a < b ? -1 : a > b ? 1 : 0;
  // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking off CSTR_EQUAL, which is
  // 2, gives -1, 0 or 1. Its 0 means failure and was handled above, or it would read as -2.
  return r - CSTR_EQUAL;
}

int CompareLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) {
  int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, W(a), Len(a), W(b), Len(b));
  if (r == 0) return a < b ? -1 : a > b ? 1 : 0;
  return r - CSTR_EQUAL;
}

// The system's sort keys are not promised to agree with its comparison to the last tie, so the
// comparison stays the only order here.
bool AppendLocaleSortKey(std::u16string_view, std::string&) { return false; }
bool AppendLocaleSortKeyIgnoreCase(std::u16string_view, std::string&) { return false; }

std::u16string ThousandsSeparator() {
  wchar_t buf[8] = {};
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, 8);
  // The count includes the terminator: a comma gives 2, while 1 is an empty separator and 0 a
  // failure.
  if (n <= 1) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(buf), static_cast<std::size_t>(n - 1));
}

// Rounds first, then lets the system group the digits: 1234567.5 becomes 1234568 and, with a comma
// and groups of three, 1,234,568. If formatting fails the ungrouped digits are returned.
std::u16string FormatThousands(double value) {
  // Halves round away from zero, as on every platform (printf alone would round to even).
  wchar_t number[64];
  swprintf(number, 64, L"%.0f", std::round(value));
  wchar_t grouping[8] = {}, decimal[8] = {}, thousand[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8);
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, grouping, 8);
  NUMBERFMTW fmt{};
  fmt.NumDigits = 0;
  fmt.LeadingZero = 1;
  // Only the first digit of the setting counts, so "3;0" gives 3. The buffer starts zeroed, so a
  // failed query also ends in groups of three.
  fmt.Grouping = (grouping[0] >= L'0' && grouping[0] <= L'9') ? UINT(grouping[0] - L'0') : 3;
  fmt.lpDecimalSep = decimal;
  fmt.lpThousandSep = thousand;
  fmt.NegativeOrder = 1;
  wchar_t out[128];
  int n = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, number, &fmt, out, 128);
  if (n <= 1) return std::u16string(reinterpret_cast<const char16_t*>(number));
  return std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n - 1));
}

std::u16string ToUtf16(std::string_view bytes, std::uint32_t codePage) {
  if (bytes.empty()) return {};
  UINT cp = WinCodePage(codePage);
  // The first call only measures. Because the byte length is passed explicitly, the count has no
  // terminator and fits the string exactly.
  int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string FromUtf16(std::u16string_view text, std::uint32_t codePage) {
  if (text.empty()) return {};
  UINT cp = WinCodePage(codePage);
  // The last two arguments must be null for UTF-8, which accepts no default character.
  int n = WideCharToMultiByte(cp, 0, W(text), Len(text), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, W(text), Len(text), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage) {
  if (codePage == CP_Utf8) return std::string(utf8);
  return FromUtf16(ToUtf16(utf8, CP_Utf8), codePage);
}

}  // namespace Norvik::Platform
