// ICU stands in for the Windows text services: simple per-code-unit lowercase mapping, a collator
// of the environment's locale at tertiary strength, and the locale's grouping separator.

#include "platform/Text.h"

#include <elf.h>
#include <link.h>
#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace Norvik::Platform {
namespace {

// The environment's locale (LC_ALL, LC_COLLATE, LANG), as a host that never called setlocale
// still expects the user's language.
icu::Locale UserLocale() {
  const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != 0) {
      std::string s(v);
      s = s.substr(0, s.find('.'));
      if (s == "C" || s == "POSIX") return icu::Locale::getRoot();
      return icu::Locale::createCanonical(s.c_str());
    }
  }
  return icu::Locale::getRoot();
}

struct Collators {
  std::unique_ptr<icu::Collator> caseSensitive;
  std::unique_ptr<icu::Collator> ignoreCase;
  icu::Locale locale;
};

Collators& GetCollators() {
  static Collators collators = [] {
    Collators c;
    c.locale = UserLocale();
    UErrorCode status = U_ZERO_ERROR;
    c.caseSensitive.reset(icu::Collator::createInstance(c.locale, status));
    if (U_FAILURE(status)) c.caseSensitive.reset();
    if (c.caseSensitive) {
      c.caseSensitive->setStrength(icu::Collator::TERTIARY);
      c.ignoreCase.reset(c.caseSensitive->clone());
      if (c.ignoreCase) c.ignoreCase->setStrength(icu::Collator::SECONDARY);
    }
    return c;
  }();
  return collators;
}

// Whether a loaded object other than ICU's own libraries and this one names an ICU library among
// the libraries it needs: then ICU stays loaded after us and its caches are someone else's too.
bool IcuUsedByOthers() {
  struct TSearch {
    const void* self;
    bool found;
  } search{reinterpret_cast<const void*>(&IcuUsedByOthers), false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        auto* s = static_cast<TSearch*>(data);
        const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (std::strstr(name, "libicu") != nullptr) return 0;
        const ElfW(Dyn)* dynamic = nullptr;
        bool holdsSelf = false;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr);
          }
          const auto lo = info->dlpi_addr + ph.p_vaddr;
          const auto at = reinterpret_cast<ElfW(Addr)>(s->self);
          if (ph.p_type == PT_LOAD && at >= lo && at < lo + ph.p_memsz) holdsSelf = true;
        }
        if (holdsSelf || dynamic == nullptr) return 0;
        const char* strtab = nullptr;
        for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
          // The loader has already relocated the table's address.
          if (d->d_tag == DT_STRTAB) strtab = reinterpret_cast<const char*>(d->d_un.d_ptr);
        }
        if (strtab == nullptr) return 0;
        for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
          if (d->d_tag == DT_NEEDED && std::strncmp(strtab + d->d_un.d_val, "libicu", 6) == 0) {
            s->found = true;
            return 1;
          }
        }
        return 0;
      },
      &search);
  return search.found;
}

// At unload, after the collators above are gone: ICU keeps locale and collation caches for the
// life of the process, and when ICU is unloaded with us they would be lost on every unload.
struct TIcuRelease {
  ~TIcuRelease() {
    if (!IcuUsedByOthers()) u_cleanup();
  }
} IcuRelease;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int CodeUnitCompare(std::u16string_view a, std::u16string_view b) { return Sign(a.compare(b)); }

int Collate(icu::Collator* collator, std::u16string_view a, std::u16string_view b) {
  if (collator == nullptr) return CodeUnitCompare(a, b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                         static_cast<int32_t>(b.size()), status);
  if (U_FAILURE(status)) return CodeUnitCompare(a, b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool AppendSortKey(icu::Collator* collator, std::u16string_view text, std::string& keys) {
  if (collator == nullptr || text.size() > static_cast<std::size_t>(INT32_MAX / 8)) return false;
  const std::size_t at = keys.size();
  const auto length = static_cast<int32_t>(text.size());
  // Most keys fit in a few bytes per unit; the collator says how much room a longer one needs.
  std::size_t room = text.size() * 4 + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    keys.resize(at + room);
    const int32_t needed = collator->getSortKey(reinterpret_cast<const UChar*>(text.data()), length,
                                                reinterpret_cast<std::uint8_t*>(keys.data() + at),
                                                static_cast<int32_t>(room));
    if (needed <= 0) break;
    if (static_cast<std::size_t>(needed) <= room) {
      keys.resize(at + static_cast<std::size_t>(needed) - 1);  // without the closing zero
      return true;
    }
    room = static_cast<std::size_t>(needed);
  }
  keys.resize(at);
  return false;
}

}  // namespace

std::u16string LowerCase(std::u16string_view text) {
  std::u16string out;
  LowerCaseInto(text, out);
  return out;
}

// ICU's simple case mapping does not depend on a locale.
std::uint32_t ThreadTextLocale() noexcept { return 0; }
void SetThreadTextLocale(std::uint32_t) noexcept {}

void LowerCaseInto(std::u16string_view text, std::u16string& out) {
  out.assign(text);
  for (char16_t& u : out) {
    if (u < 0x80) {
      if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u + 32);
      continue;
    }
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    UChar32 l = u_tolower(u);
    if (l <= 0xFFFF) u = static_cast<char16_t>(l);
  }
}

int CompareLocale(std::u16string_view a, std::u16string_view b) {
  return Collate(GetCollators().caseSensitive.get(), a, b);
}

int CompareLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return Collate(GetCollators().ignoreCase.get(), a, b);
}

bool AppendLocaleSortKey(std::u16string_view text, std::string& keys) {
  return AppendSortKey(GetCollators().caseSensitive.get(), text, keys);
}

bool AppendLocaleSortKeyIgnoreCase(std::u16string_view text, std::string& keys) {
  return AppendSortKey(GetCollators().ignoreCase.get(), text, keys);
}

std::u16string ThousandsSeparator() {
  static const std::u16string separator = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = GetCollators().locale;
    // The root locale has no grouping of its own; English conventions are the neutral choice.
    if (std::string(loc.getName()).empty()) loc = icu::Locale::getUS();
    icu::DecimalFormatSymbols symbols(loc, status);
    if (U_FAILURE(status)) return std::u16string(u",");
    icu::UnicodeString s = symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
  }();
  return separator;
}

std::u16string FormatThousands(double value) {
  double r = std::round(value);
  bool negative = r < 0;
  if (negative) r = -r;
  std::u16string digits;
  if (!(r < 1e300)) r = 0;  // NaN or infinite: nothing sensible to show
  do {
    double q = std::floor(r / 10);
    int d = static_cast<int>(r - q * 10);
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + d));
    r = q;
  } while (r >= 1);
  const std::u16string sep = ThousandsSeparator();
  std::u16string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return negative && out != u"0" ? u"-" + out : out;
}

}  // namespace Norvik::Platform
