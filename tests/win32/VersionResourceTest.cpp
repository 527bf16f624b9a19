// The plug-in DLL's own version resource, read the way the About box and the review dialog's
// caption read it.

#include <gtest/gtest.h>

#include "about/UVersionInfo.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace {

using namespace Norvik::Common;

std::u16string PluginPath() { return Norvik::Platform::Utf8ToUtf16(KORVO_PLUGIN_DLL); }

TEST(PluginVersionResource, CarriesEveryKeyWithTheBuildsVersion) {
  TVersionStrings S;
  ASSERT_TRUE(GetVersionStrings(PluginPath(), S));
  EXPECT_EQ(S.FileVersion, u"" KORVO_VERSION_U);
  EXPECT_EQ(S.ProductVersion, u"" KORVO_VERSION_U);
  EXPECT_EQ(S.ShortFileVersion, ShortVersionOf(S.FileVersion));
  EXPECT_EQ(S.OriginalFileName, u"KorvoQASpellerH_sl_SI.dll");
  EXPECT_EQ(S.InternalName, u"KorvoQASpellerH_sl_SI");
  for (const std::u16string* Field :
       {&S.CompanyName, &S.FileDescription, &S.LegalCopyright, &S.ProductName, &S.Comments}) {
    EXPECT_FALSE(Field->empty());
  }
  // The copyright sign comes through the resource's code page.
  EXPECT_NE(S.LegalCopyright.find(u'\u00A9'), std::u16string::npos);
}

TEST(PluginVersionResource, FixedBlockHoldsTheSameNumbers) {
  TFixedFileInfo Info{};
  ASSERT_TRUE(GetFixedFileInfo(PluginPath(), Info));
  EXPECT_EQ(Info.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(Info.dwProductVersionMS, (KORVO_VERSION_MAJOR << 16) | KORVO_VERSION_MINOR);
  EXPECT_EQ(Info.dwProductVersionLS, (KORVO_VERSION_PATCH << 16) | KORVO_VERSION_TWEAK);
  EXPECT_EQ(Info.dwFileVersionMS, Info.dwProductVersionMS);
  EXPECT_EQ(Info.dwFileVersionLS, Info.dwProductVersionLS);
}

TEST(PluginVersionResource, AProgramWithoutResourceHasNone) {
  // This test program is linked without a version resource.
  TVersionStrings S;
  EXPECT_FALSE(GetVersionStrings(Norvik::Platform::GetModuleFileName16(), S));
  EXPECT_EQ(ModuleVersionStrings(), nullptr);
}

}  // namespace
