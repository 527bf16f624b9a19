/*
 * Checks the texts an about box shows and what its button and links ask of the system, with no
 * real system behind them. The text functions are called directly on tables of inputs and expected
 * strings. FormCreate then gets fixed facts, version strings and a product version, and the
 * dialog's public fields are read back. The click handlers get a fake that answers from preset
 * fields and records each request. The module file name outlives the dialogs, so the test that
 * sets it clears it before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "about/UBaseAboutBox.h"
#include "about/UMakerInfo.h"

namespace {

using namespace Norvik::Common;

// For failure messages only: code units from 0x80 up print as '?', so rows that differ just in
// such letters look alike there.
std::string Narrow(const std::u16string& Text) {
  std::string Out;
  for (char16_t C : Text) Out += C < 0x80 ? static_cast<char>(C) : '?';
  return Out;
}

// Each argument packs two 16-bit numbers, high word first: 0x0002000B reads as 2.11 and 0x00030400
// as 3.1024. The remaining fields are zero.
TFixedFileInfo Product(std::uint32_t MS, std::uint32_t LS) {
  TFixedFileInfo Info{};
  Info.dwProductVersionMS = MS;
  Info.dwProductVersionLS = LS;
  return Info;
}

TEST(AboutTexts, VersionFormatting) {
  EXPECT_EQ(VersionText(Product(0x00010000, 0x00000010)), u"Version 1.0 Build (0.16)");
  EXPECT_EQ(VersionText(Product(0x0002000B, 0x00030400)), u"Version 2.11 Build (3.1024)");
  // The words must be read as unsigned; a signed reading would print -1.
  EXPECT_EQ(VersionText(Product(0xFFFFFFFF, 0xFFFFFFFF)),
            u"Version 65535.65535 Build (65535.65535)");
  // Missing version data still yields a version, 1.0 and not 0.0.
  EXPECT_EQ(VersionText(std::nullopt), u"Version 1.0 Build (0.0)");
}

// The description wins whenever it is not empty, even without the prefix; the title only stands in
// for an empty one. The prefix is cut at the start of either text, and a text that is the bare
// name stays whole instead of becoming empty.
TEST(AboutTexts, ProductNameRule) {
  const std::u16string Prefix = MakerInfo::ProductNamePrefix;
  struct TCase {
    std::u16string Description, Title, Shown;
  } Cases[] = {
      {u"Norvik Korvo Spell Checker", u"App", u"Korvo Spell Checker"},
      {u"", u"Norvik Application", u"Application"},
      {u"", u"Plain title", u"Plain title"},
      {u"Spell Checker", u"App", u"Spell Checker"},
      // The name somewhere else in the text is left where it is.
      {u"Korvo by Norvik Tools", u"App", u"Korvo by Norvik Tools"},
      {u"Norvik", u"App", u"Norvik"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ProductNameText(C.Description, C.Title, Prefix), C.Shown) << Narrow(C.Description);
  }
}

TEST(AboutTexts, CopyrightFromResourceElseTemplateWithYear) {
  EXPECT_EQ(CopyrightText(u"(c) Us", u"Copyright %d Norvik", 2031), u"(c) Us");
  EXPECT_EQ(CopyrightText(u"", u"Copyright %d Norvik", 2031), u"Copyright 2031 Norvik");
  EXPECT_EQ(CopyrightText(u"", MakerInfo::CopyrightTemplate, 2027),
            u"Copyright \u00A9 2027 Norvik");
}

// The revision's high and low bytes are read in two ways. Levels 5 and 6 print them as decimal
// model and stepping, so 0x5E03 gives 94 and 3. Levels 3 and 4 print a letter counted from A and a
// digit, so 0x0102 gives B2. Level 2 takes the Pentium name but the letter form.
TEST(AboutTexts, ProcessorText) {
  struct TCase {
    std::uint16_t Level, Revision;
    std::u16string Text;
  } Cases[] = {
      {3, 0x0000, u"INTEL 80386 A0"},
      {4, 0x0102, u"INTEL 80486 B2"},
      {5, 0x0203, u"INTEL Pentium Model 2 Stepping 3"},
      {6, 0x5E03, u"INTEL Pentium Model 94 Stepping 3"},
      {2, 0x0001, u"INTEL Pentium A1"},
  };
  for (const auto& C : Cases) EXPECT_EQ(ProcessorText(C.Level, C.Revision), C.Text) << C.Level;
}

// The product type splits releases that share a number: 6.1 is Windows 7 for type 1 and 2008 R2
// for type 3. Workstation 10.0 is split by build, 19045 being Windows 10 and 22631 Windows 11. Two
// blanks follow the build even when there is no service pack, so those texts end in blanks.
TEST(AboutTexts, WindowsVersionTable) {
  struct TCase {
    std::uint32_t Platform, Major, Minor, Build;
    std::uint8_t Type;
    std::u16string Pack, Text;
  } Cases[] = {
      {1, 4, 0, 950, 1, u"", u"Windows 95 Build 950  "},
      {2, 4, 0, 1381, 1, u"Service Pack 6", u"Windows NT 4.0 Build 1381  Service Pack 6"},
      {2, 5, 0, 2195, 1, u"Service Pack 4", u"Windows 2000 Build 2195  Service Pack 4"},
      {2, 5, 1, 2600, 1, u"Service Pack 3", u"Windows XP Build 2600  Service Pack 3"},
      {2, 5, 2, 3790, 3, u"", u"Windows 2003 Build 3790  "},
      {2, 6, 0, 6002, 1, u"Service Pack 2", u"Windows Vista Build 6002  Service Pack 2"},
      {2, 6, 1, 7601, 1, u"Service Pack 1", u"Windows 7 Build 7601  Service Pack 1"},
      {2, 6, 0, 6001, 2, u"", u"Windows 2008 Build 6001  "},
      {2, 6, 1, 7601, 3, u"Service Pack 1", u"Windows 2008 R2 Build 7601  Service Pack 1"},
      {2, 6, 2, 9200, 1, u"", u"Windows 8 Build 9200  "},
      {2, 6, 3, 9600, 3, u"", u"Windows 2012 R2 Build 9600  "},
      {2, 10, 0, 19045, 1, u"", u"Windows 10 Build 19045  "},
      {2, 10, 0, 22631, 1, u"", u"Windows 11 Build 22631  "},
      // Neither workstation nor server, or a release nobody has named yet: the numbers say it.
      {2, 6, 1, 7601, 0, u"", u"Windows 6.1 Build 7601  "},
      {2, 10, 0, 20348, 3, u"", u"Windows 10.0 Build 20348  "},
      {3, 10, 0, 1, 1, u"", u"Windows 10.0 Build 1  "},
  };
  for (const auto& C : Cases) {
    TSystemFacts F;
    F.PlatformId = C.Platform;
    F.MajorVersion = C.Major;
    F.MinorVersion = C.Minor;
    F.BuildNumber = C.Build;
    F.ProductType = C.Type;
    F.ServicePack = C.Pack;
    EXPECT_EQ(WindowsVersionText(F), C.Text) << Narrow(C.Text);
  }
}

// Bytes are rounded to the nearest kilobyte, with a half going up: 511 gives 0, 512 gives 1.
// Digits are then grouped in threes from the right, and a separator of 0 turns grouping off.
TEST(AboutTexts, MemoryFiguresInKilobytesWithTheLocalesSeparator) {
  struct TCase {
    std::uint64_t Bytes;
    char16_t Separator;
    std::u16string Text;
  } Cases[] = {
      {0, u',', u"0"},
      {1023, u',', u"1"},  // rounded, not cut
      {511, u',', u"0"},
      {512, u',', u"1"},
      {1024ull * 999, u',', u"999"},
      {1024ull * 1000, u',', u"1,000"},
      {8ull * 1024 * 1024 * 1024, u'.', u"8.388.608"},
      {17179869184ull, u'\u00A0', u"16\u00A0777\u00A0216"},
      {1024ull * 1234567, 0, u"1234567"},
  };
  for (const auto& C : Cases) EXPECT_EQ(KilobytesText(C.Bytes, C.Separator), C.Text) << C.Bytes;
}

// The two address lines are joined by one blank before escaping, which is why two empty lines
// still give "+". Each blank becomes its own plus sign, so runs are not collapsed. Letters beyond
// ASCII are escaped byte by byte in UTF-8: U+017E becomes %C5%BE.
TEST(AboutTexts, MapQueryEscapesBlanksAndEverythingElse) {
  EXPECT_EQ(MapSearchUrl(u"Main  Street 1", u"Town", u"https://maps.example/?q=%s"),
            u"https://maps.example/?q=Main++Street+1+Town");
  EXPECT_EQ(MapSearchUrl(u"Tr\u017Ea\u0161ka cesta 12", u"1000 Ljubljana", u"m?q=%s"),
            u"m?q=Tr%C5%BEa%C5%A1ka+cesta+12+1000+Ljubljana");
  // Characters that would end or split the query travel as data.
  EXPECT_EQ(MapSearchUrl(u"A&B #2", u"x=y?", u"%s"), u"A%26B+%232+x%3Dy%3F");
  EXPECT_EQ(MapSearchUrl(u"", u"", u"%s"), u"+");
}

TSystemFacts SomeFacts() {
  TSystemFacts F;
  F.ProcessorLevel = 6;
  F.ProcessorRevision = 0x0A01;
  F.PlatformId = 2;
  F.MajorVersion = 6;
  F.MinorVersion = 1;
  F.BuildNumber = 7601;
  F.ServicePack = u"Service Pack 1";
  F.ProductType = 1;
  F.TotalPhys = 2048ull * 1024 * 1024;
  F.AvailPhys = 1024ull * 1024 * 1024;
  F.TotalPageFile = 4096ull * 1024 * 1024;
  F.AvailPageFile = 3072ull * 1024 * 1024;
  F.ThousandSeparator = u'.';
  F.CurrentYear = 2030;
  F.ApplicationTitle = u"Norvik Host Title";
  return F;
}

TEST(AboutForm, FormCreateFillsEveryControl) {
  TBaseAboutDialog D;
  TVersionStrings S;
  S.FileDescription = u"Norvik Korvo Spell Checker (Slovenian)";
  S.LegalCopyright = u"Copyright \u00A9 2026 Norvik";
  S.Comments = u"Some comments";
  D.FormCreate(SomeFacts(), S, Product(0x00010000, 0x00000010));
  EXPECT_EQ(D.ActiveSheet, TAboutSheet::NorvikSheet);
  EXPECT_EQ(D.ProductName, u"Korvo Spell Checker (Slovenian)");
  EXPECT_EQ(D.Version, u"Version 1.0 Build (0.16)");
  EXPECT_EQ(D.Copyright, u"Copyright \u00A9 2026 Norvik");
  EXPECT_EQ(D.ProcessorLabel, u"INTEL Pentium Model 10 Stepping 1");
  EXPECT_EQ(D.WinVerLabel, u"Windows 7 Build 7601  Service Pack 1");
  EXPECT_EQ(D.PhysMemLabel, u"2.097.152");
  EXPECT_EQ(D.PhysAvailLabel, u"1.048.576");
  EXPECT_EQ(D.PagingFileLabel, u"4.194.304");
  EXPECT_EQ(D.PagingAvailLabel, u"3.145.728");
  EXPECT_FALSE(D.AuthorSheetVisible);
  EXPECT_TRUE(D.CommentsSheetVisible);
  EXPECT_TRUE(D.DefCommentStaticVisible);
  EXPECT_EQ(D.DefCommentStatic, u"Some comments");
  EXPECT_EQ(D.EMailLabel, MakerInfo::EMail);
  EXPECT_EQ(D.Address1Label, MakerInfo::Address1);
}

TEST(AboutForm, WithoutVersionInformation) {
  TBaseAboutDialog D;
  D.FormCreate(SomeFacts(), TVersionStrings{}, std::nullopt);
  EXPECT_EQ(D.ProductName, u"Host Title");
  EXPECT_EQ(D.Version, u"Version 1.0 Build (0.0)");
  EXPECT_EQ(D.Copyright, u"Copyright \u00A9 2030 Norvik");
  EXPECT_FALSE(D.CommentsSheetVisible);
  EXPECT_FALSE(D.DefCommentStaticVisible);
  EXPECT_FALSE(D.AuthorSheetVisible);
}

// Controls already on a sheet keep its tab without any comment text, but the comment label depends
// on the text alone and stays hidden.
TEST(AboutForm, SheetsWithOtherContentsKeepTheirTabs) {
  TBaseAboutDialog D;
  D.AuthorSheetControls = 2;
  D.CommentsSheetControls = 3;
  D.FormCreate(SomeFacts(), TVersionStrings{}, std::nullopt);
  EXPECT_TRUE(D.AuthorSheetVisible);
  EXPECT_TRUE(D.CommentsSheetVisible);
  EXPECT_FALSE(D.DefCommentStaticVisible);
}

TEST(AboutForm, ModuleFileNameDefaultsToThisLibrary) {
  AboutModuleFileName().clear();
  TBaseAboutDialog D;
  D.FormCreate(SomeFacts());
  EXPECT_FALSE(AboutModuleFileName().empty());
  // A name that is already set must survive FormCreate; only an empty one is filled in.
  AboutModuleFileName() = u"kept.dll";
  D.FormCreate(SomeFacts());
  EXPECT_EQ(AboutModuleFileName(), u"kept.dll");
  // Without this the made-up name would carry over to later dialogs in the same process.
  AboutModuleFileName().clear();
}

// Records what the dialog asks of the system.
class TFakeSystem : public ISystemServices {
 public:
  // Null stands for a missing registry value, an empty string for one that exists without
  // contents; the dialog must treat both as no path.
  std::optional<std::u16string> Registry;
  std::vector<std::u16string> ExistingFiles;
  TMailResult Mail = TMailResult::Composed;
  std::vector<std::u16string> Started, Opened, Mailed, Messages;

  std::optional<std::u16string> ReadMachineString(const std::u16string& Key,
                                                  const std::u16string& Value) override {
    // The check sits in the fake, so reading any other key or value fails the test that triggered
    // it.
    EXPECT_EQ(Key, u"Software\\Microsoft\\Shared Tools\\MSInfo");
    EXPECT_EQ(Value, u"Path");
    return Registry;
  }
  std::u16string SystemDirectory() override { return u"C:\\windows\\system32"; }
  bool FileExists(const std::u16string& Path) override {
    // The comparison is exact, letter case included, so the paths in the tables must be spelled
    // just as the dialog builds them.
    return std::find(ExistingFiles.begin(), ExistingFiles.end(), Path) != ExistingFiles.end();
  }
  void StartProcess(const std::u16string& Path) override { Started.push_back(Path); }
  void ShellOpen(const std::u16string& Target) override { Opened.push_back(Target); }
  TMailResult ComposeMail(const std::u16string& Recipient) override {
    Mailed.push_back(Recipient);
    return Mail;
  }
  void ShowMessage(const std::u16string& Text) override { Messages.push_back(Text); }
};

// A path from the registry is started without asking whether the file exists: the first row lists
// no files and still starts it. Otherwise MSInfo32.exe is tried before WINMSD.EXE, both in the
// system directory, and if neither is there nothing is started.
TEST(AboutActions, SystemInfoToolIsLookedForInOrder) {
  struct TCase {
    std::optional<std::u16string> Registry;
    std::vector<std::u16string> Files;
    std::vector<std::u16string> Started;
  } Cases[] = {
      {u"D:\\tools\\msinfo.exe", {}, {u"D:\\tools\\msinfo.exe"}},
      {u"",
       {u"C:\\windows\\system32\\MSInfo32.exe", u"C:\\windows\\system32\\WINMSD.EXE"},
       {u"C:\\windows\\system32\\MSInfo32.exe"}},
      {std::nullopt,
       {u"C:\\windows\\system32\\WINMSD.EXE"},
       {u"C:\\windows\\system32\\WINMSD.EXE"}},
      {std::nullopt, {}, {}},
  };
  for (const auto& C : Cases) {
    TFakeSystem System;
    System.Registry = C.Registry;
    System.ExistingFiles = C.Files;
    TBaseAboutDialog D;
    D.SystemInfoButtonClick(System);
    EXPECT_EQ(System.Started, C.Started);
  }
}

TEST(AboutActions, LinksOpenTheWebPageAndTheMap) {
  TFakeSystem System;
  TBaseAboutDialog D;
  D.WebPageLabelClick(System);
  D.AddressLabelClick(System);
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(System.Opened.size(), 2u);
  EXPECT_EQ(System.Opened[0], MakerInfo::WebPage);
  // The expected link comes from the same function, so this proves only which address lines and
  // template are passed on; the escaping has its own test.
  EXPECT_EQ(System.Opened[1],
            MapSearchUrl(MakerInfo::Address1, MakerInfo::Address2, MakerInfo::MapSearchTemplate));
  EXPECT_EQ(System.Opened[1].find(u' '), std::u16string::npos);
}

TEST(AboutActions, MailGoesToTheLabelsAddressAndOnlyAMissingMailSystemIsExplained) {
  for (auto Result : {ISystemServices::TMailResult::Composed, ISystemServices::TMailResult::Failed,
                      ISystemServices::TMailResult::NoMailSystem}) {
    TFakeSystem System;
    System.Mail = Result;
    TBaseAboutDialog D;
    D.EMailLabelClick(System);
    ASSERT_EQ(System.Mailed.size(), 1u);
    EXPECT_EQ(System.Mailed[0], MakerInfo::EMail);
    // A failed attempt stays as silent as a successful one. Without a mail system exactly one
    // message appears, and it must contain the address.
    if (Result == ISystemServices::TMailResult::NoMailSystem) {
      ASSERT_EQ(System.Messages.size(), 1u);
      EXPECT_NE(System.Messages[0].find(MakerInfo::EMail), std::u16string::npos);
    } else {
      EXPECT_TRUE(System.Messages.empty());
    }
  }
}

}  // namespace
