/*
 * Works out the texts of an About dialog from version strings, fixed version numbers and system
 * figures, and answers its button and link clicks. The one-argument FormCreate settles on a module
 * file, reads its version data and hands over to the three-argument one, which passes the pieces
 * through free functions that each build one text. Those functions share no state; only the module
 * file name lives on between calls, in a static string that FormCreate fills when it is empty.
 * Clicks reach the system through ISystemServices, with the label texts as mail recipient, link
 * target and map query.
 */
#include "about/UBaseAboutBox.h"

#include <cmath>

#include "about/UMakerInfo.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace Norvik::Common {

namespace {

std::u16string Decimal(std::int64_t Value) {
  const std::string Digits = std::to_string(Value);
  return std::u16string(Digits.begin(), Digits.end());
}

// Replaces the placeholders of a "%d"/"%s" template in order.
std::u16string Format(const std::u16string& Template, std::initializer_list<std::u16string> Args) {
  std::u16string Text;
  auto Arg = Args.begin();
  for (std::size_t i = 0; i < Template.size(); ++i) {
    if (Template[i] == u'%' && i + 1 < Template.size()) {
      const char16_t Kind = Template[i + 1];
      if (Kind == u'%') {
        Text += u'%';
        ++i;
        continue;
      }
      // With no argument left, a placeholder falls through and is copied as it stands, like a lone
      // "%" at the end. Inserted values are not scanned again, so the percent escapes of a map
      // query come through intact.
      if ((Kind == u'd' || Kind == u's') && Arg != Args.end()) {
        Text += *Arg++;
        ++i;
        continue;
      }
    }
    Text += Template[i];
  }
  return Text;
}

std::u16string Number(std::int64_t Value) { return Decimal(Value); }

}  // namespace

std::u16string FormatOne(const std::u16string& Template, const std::u16string& Value) {
  return Format(Template, {Value});
}

// With the prefix "Norvik ", "Norvik Tools" becomes "Tools". The match is case-sensitive and
// includes the blank, so "NorvikTools" stays whole.
std::u16string ProductNameText(const std::u16string& FileDescription,
                               const std::u16string& ApplicationTitle,
                               const std::u16string& MakerPrefix) {
  std::u16string Text = FileDescription.empty() ? ApplicationTitle : FileDescription;
  // Only a name that starts with the maker's loses it: cutting the front of a text that merely
  // contains the name somewhere would mangle it.
  if (!MakerPrefix.empty() && Text.starts_with(MakerPrefix)) Text.erase(0, MakerPrefix.size());
  return Text;
}

std::u16string VersionText(const std::optional<TFixedFileInfo>& Fixed) {
  std::uint32_t Major = 1, Minor = 0, Release = 0, Build = 0;
  // Each 32-bit half packs two 16-bit numbers, the leading one in the high bits: MS 0x00020005 and
  // LS 0x0001000A give "Version 2.5 Build (1.10)".
  if (Fixed) {
    Major = Fixed->dwProductVersionMS >> 16;
    Minor = Fixed->dwProductVersionMS & 0xFFFF;
    Release = Fixed->dwProductVersionLS >> 16;
    Build = Fixed->dwProductVersionLS & 0xFFFF;
  }
  return Format(u"Version %d.%d Build (%d.%d)",
                {Number(Major), Number(Minor), Number(Release), Number(Build)});
}

std::u16string CopyrightText(const std::u16string& LegalCopyright, const std::u16string& Template,
                             int Year) {
  if (!LegalCopyright.empty()) return LegalCopyright;
  return Format(Template, {Number(Year)});
}

std::u16string ProcessorText(std::uint16_t Level, std::uint16_t Revision) {
  std::u16string Text = u"INTEL ";
  if (Level == 3) {
    Text += u"80386";
  } else if (Level == 4) {
    Text += u"80486";
  } else {
    Text += u"Pentium";
  }
  // Level 6 with revision 0x9E0A gives "INTEL Pentium Model 158 Stepping 10"; level 4 with 0x0102
  // gives "INTEL 80486 B2".
  const int High = Revision >> 8;
  const int Low = Revision & 0xFF;
  if (Level > 4) return Format(u"%s Model %d Stepping %d", {Text, Number(High), Number(Low)});
  // The stepping letter: A for 0, B for 1, ...
  const std::u16string Letter(1, static_cast<char16_t>(u'A' + High));
  return Format(u"%s %s%d", {Text, Letter, Number(Low)});
}

std::u16string WindowsVersionText(const TSystemFacts& F) {
  // Plain "Windows" also marks a version that no branch below has named. The end of the function
  // then adds the version numbers, so a server with 10.0 build 20348 still reads "Windows 10.0
  // Build 20348".
  std::u16string Name = u"Windows";
  const bool Workstation = F.ProductType == 1;
  const bool Server = F.ProductType == 2 || F.ProductType == 3;
  if (F.PlatformId == 1) {
    Name = u"Windows 95";
  } else if (F.PlatformId == 2) {
    if (F.MajorVersion < 5) {
      Name = u"Windows NT";
    } else if (F.MajorVersion == 5) {
      Name = F.MinorVersion == 0   ? u"Windows 2000"
             : F.MinorVersion == 2 ? u"Windows 2003"
                                   : u"Windows XP";
    } else if (F.MajorVersion == 6) {
      // Releases after 6.1 get their own names rather than the last one known before them.
      static const char16_t* const Workstations[] = {u"Windows Vista", u"Windows 7", u"Windows 8",
                                                     u"Windows 8.1"};
      static const char16_t* const Servers[] = {u"Windows 2008", u"Windows 2008 R2",
                                                u"Windows 2012", u"Windows 2012 R2"};
      // Both tables have four entries, so the minor version is checked before it serves as an
      // index. For 6.1 a workstation gets "Windows 7" and a server "Windows 2008 R2".
      if (F.MinorVersion < 4 && Workstation) Name = Workstations[F.MinorVersion];
      if (F.MinorVersion < 4 && Server) Name = Servers[F.MinorVersion];
    } else if (F.MajorVersion == 10 && Workstation) {
      // Both releases report major version 10, so the build decides: 19045 is "Windows 10", 22631
      // is "Windows 11".
      Name = F.BuildNumber >= 22000 ? u"Windows 11" : u"Windows 10";
    }
  }
  if (Name == u"Windows NT" || Name == u"Windows") {
    return Format(u"%s %d.%d Build %d  %s", {Name, Number(F.MajorVersion), Number(F.MinorVersion),
                                             Number(F.BuildNumber), F.ServicePack});
  }
  return Format(u"%s Build %d  %s", {Name, Number(F.BuildNumber), F.ServicePack});
}

std::u16string KilobytesText(std::uint64_t Bytes, char16_t ThousandSeparator) {
  // Halves round away from zero, as the format does.
  const auto Kilobytes =
      static_cast<std::uint64_t>(std::floor(static_cast<double>(Bytes) / 1024.0 + 0.5));
  const std::u16string Digits = Decimal(static_cast<std::int64_t>(Kilobytes));
  std::u16string Text;
  for (std::size_t i = 0; i < Digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: "1234567" gets
    // one at i = 1 and i = 4, giving "1,234,567". The test i > 0 keeps "123456" from starting with
    // one, and a zero separator turns grouping off.
    if (i > 0 && (Digits.size() - i) % 3 == 0 && ThousandSeparator != 0) Text += ThousandSeparator;
    Text += Digits[i];
  }
  return Text;
}

std::u16string MapSearchUrl(const std::u16string& Address1, const std::u16string& Address2,
                            const std::u16string& Template) {
  const std::string Utf8 = Platform::Utf16ToUtf8(Address1 + u' ' + Address2);
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::u16string Query;
  // The bytes must be unsigned: as negative chars, those from 0x80 up would make C >> 4 a negative
  // index. The letter U+017E is C5 BE in UTF-8 and becomes "%C5%BE".
  for (unsigned char C : Utf8) {
    const bool Unreserved = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') ||
                            (C >= '0' && C <= '9') || C == '-' || C == '.' || C == '_' || C == '~';
    if (C == ' ') {
      Query += u'+';
    } else if (Unreserved) {
      Query += static_cast<char16_t>(C);
    } else {
      Query += u'%';
      Query += static_cast<char16_t>(Hex[C >> 4]);
      Query += static_cast<char16_t>(Hex[C & 0xF]);
    }
  }
  return FormatOne(Template, Query);
}

std::u16string& AboutModuleFileName() {
  static std::u16string Name;
  return Name;
}

TBaseAboutDialog::TBaseAboutDialog()
    : Logo(MakerInfo::LogoText),
      Copyright(MakerInfo::CopyrightTemplate),
      EMailLabel(MakerInfo::EMail),
      WebPageLabel(MakerInfo::WebPage),
      PhoneLabel(MakerInfo::Phone),
      FaxLabel(MakerInfo::Fax),
      Address1Label(MakerInfo::Address1),
      Address2Label(MakerInfo::Address2) {}

void TBaseAboutDialog::FormCreate(const TSystemFacts& Facts) {
  std::u16string& FileName = AboutModuleFileName();
  if (FileName.empty()) FileName = Platform::GetModuleFileName16();
  TVersionStrings Strings;
  // The result needs no test: on failure the fields come back empty and the texts use their
  // fallbacks. Fixed likewise stays empty unless the block was read, which makes VersionText show
  // 1.0 (0.0).
  GetVersionStrings(FileName, Strings);
  TFixedFileInfo Info{};
  std::optional<TFixedFileInfo> Fixed;
  if (GetFixedFileInfo(FileName, Info)) Fixed = Info;
  FormCreate(Facts, Strings, Fixed);
}

void TBaseAboutDialog::FormCreate(const TSystemFacts& Facts, const TVersionStrings& Strings,
                                  const std::optional<TFixedFileInfo>& Fixed) {
  Strings_ = Strings;
  ActiveSheet = TAboutSheet::NorvikSheet;
  ProductName = ProductNameText(Strings.FileDescription, Facts.ApplicationTitle,
                                MakerInfo::ProductNamePrefix);
  Version = VersionText(Fixed);
  Copyright = CopyrightText(Strings.LegalCopyright, Copyright, Facts.CurrentYear);
  ProcessorLabel = ProcessorText(Facts.ProcessorLevel, Facts.ProcessorRevision);
  WinVerLabel = WindowsVersionText(Facts);
  PhysMemLabel = KilobytesText(Facts.TotalPhys, Facts.ThousandSeparator);
  PhysAvailLabel = KilobytesText(Facts.AvailPhys, Facts.ThousandSeparator);
  PagingFileLabel = KilobytesText(Facts.TotalPageFile, Facts.ThousandSeparator);
  PagingAvailLabel = KilobytesText(Facts.AvailPageFile, Facts.ThousandSeparator);
  if (AuthorSheetControls == 0) AuthorSheetVisible = false;
  // With its one control in place, the sheet is shown only when there are comments to show. With
  // another count its visibility stays as it was set before.
  if (CommentsSheetControls == 1) {
    if (!Strings.Comments.empty()) {
      DefCommentStatic = Strings.Comments;
      DefCommentStaticVisible = true;
      CommentsSheetVisible = true;
    } else {
      CommentsSheetVisible = false;
    }
  }
}

// Tries the registry value, then MSInfo32.exe, then WINMSD.EXE in the system directory. An empty
// Path means "not found yet", which is why a missing file clears it; if it ends up empty, nothing
// is started.
void TBaseAboutDialog::SystemInfoButtonClick(ISystemServices& System) {
  std::u16string Path =
      System.ReadMachineString(u"Software\\Microsoft\\Shared Tools\\MSInfo", u"Path").value_or(u"");
  if (Path.empty()) {
    Path = System.SystemDirectory() + u"\\MSInfo32.exe";
    if (!System.FileExists(Path)) Path.clear();
  }
  if (Path.empty()) {
    Path = System.SystemDirectory() + u"\\WINMSD.EXE";
    if (!System.FileExists(Path)) Path.clear();
  }
  if (!Path.empty()) System.StartProcess(Path);
}

void TBaseAboutDialog::EMailLabelClick(ISystemServices& System) {
  // A failed or cancelled logon needs no word; a machine without any mail program gets told why
  // nothing happens, with the address to write to.
  if (System.ComposeMail(EMailLabel) == ISystemServices::TMailResult::NoMailSystem) {
    System.ShowMessage(u"No e-mail program is set up on this computer. Please write to " +
                       EMailLabel + u" from the e-mail program you use.");
  }
}

void TBaseAboutDialog::WebPageLabelClick(ISystemServices& System) {
  System.ShellOpen(WebPageLabel);
}

void TBaseAboutDialog::AddressLabelClick(ISystemServices& System) {
  System.ShellOpen(MapSearchUrl(Address1Label, Address2Label, MakerInfo::MapSearchTemplate));
}

}  // namespace Norvik::Common
