#pragma once

// The maker's branding and contact details, as the About box shows them. The one place they are
// kept; the version resource's company and copyright strings say the same.

namespace Norvik::Common::MakerInfo {

inline constexpr char16_t LogoText[] = u"Norvik";
inline constexpr wchar_t LogoFontFace[] = L"Times New Roman";
inline constexpr int LogoFontHeight = 40;        // pixels
inline constexpr unsigned LogoColor = 0xFF0000;  // blue, as 0x00BBGGRR

// A format with one integer placeholder for the year, used when the resource has no copyright.
inline constexpr char16_t CopyrightTemplate[] = u"Copyright \u00A9 %d Norvik";
// Removed from the front of the product name shown under the logo, which already names the maker.
inline constexpr char16_t ProductNamePrefix[] = u"Norvik ";

inline constexpr char16_t EMail[] = u"support@norvik.example";
inline constexpr char16_t WebPage[] = u"https://www.norvik.example/";
inline constexpr char16_t Phone[] = u"+386 1 555 01 00";
inline constexpr char16_t Fax[] = u"+386 1 555 01 01";
inline constexpr char16_t Address1[] = u"Tr\u017Ea\u0161ka cesta 12";
inline constexpr char16_t Address2[] = u"1000 Ljubljana, Slovenija";

// A web map service's search address; "%s" takes the escaped query.
inline constexpr char16_t MapSearchTemplate[] = u"https://www.openstreetmap.org/search?query=%s";

}  // namespace Norvik::Common::MakerInfo
