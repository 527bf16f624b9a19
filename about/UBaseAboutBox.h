#pragma once

// The About dialog's logic: what every control of TBaseAboutDialog shows, worked out from the
// version resource and the system's figures, and what its buttons and links do. The window
// (about/win32/) mirrors these texts into its controls and serves ISystemServices.

#include <cstdint>
#include <optional>
#include <string>

#include "about/UVersionInfo.h"

namespace Norvik::Common {

// The figures FormCreate reads from the system; tests give their own.
struct TSystemFacts {
  std::uint16_t ProcessorLevel = 0;
  std::uint16_t ProcessorRevision = 0;
  std::uint32_t PlatformId = 2;  // 1: 9x, 2: NT
  std::uint32_t MajorVersion = 0;
  std::uint32_t MinorVersion = 0;
  std::uint32_t BuildNumber = 0;
  std::u16string ServicePack;
  std::uint8_t ProductType = 1;  // 1 workstation, 2 domain controller, 3 server
  std::uint64_t TotalPhys = 0;
  std::uint64_t AvailPhys = 0;
  std::uint64_t TotalPageFile = 0;
  std::uint64_t AvailPageFile = 0;
  char16_t ThousandSeparator = u',';  // the user's locale's
  int CurrentYear = 2026;
  std::u16string ApplicationTitle;  // the title of the library's application object
};

// What the buttons and links ask of the system.
class ISystemServices {
 public:
  virtual ~ISystemServices() = default;
  // A string value under HKEY_LOCAL_MACHINE; nothing on any failure.
  virtual std::optional<std::u16string> ReadMachineString(const std::u16string& Key,
                                                          const std::u16string& Value) = 0;
  // The Windows system directory, without a trailing delimiter.
  virtual std::u16string SystemDirectory() = 0;
  virtual bool FileExists(const std::u16string& Path) = 0;
  // Starts the program as a new process shown with SW_SHOWDEFAULT.
  virtual void StartProcess(const std::u16string& Path) = 0;
  // The shell's default verb on Target, hidden, the dialog as parent.
  virtual void ShellOpen(const std::u16string& Target) = 0;
  enum class TMailResult { Composed, NoMailSystem, Failed };
  // A new message to Recipient in the mail client's compose window (Simple MAPI). NoMailSystem
  // when no Simple MAPI library is installed; Failed when the logon or the message did not work
  // (the user may have cancelled).
  virtual TMailResult ComposeMail(const std::u16string& Recipient) = 0;
  // An information message owned by the dialog.
  virtual void ShowMessage(const std::u16string& Text) = 0;
};

// ---- The steps of FormCreate, one by one ------------------------------------------------------

// The description (else the application's title) without the maker's name in front.
std::u16string ProductNameText(const std::u16string& FileDescription,
                               const std::u16string& ApplicationTitle,
                               const std::u16string& MakerPrefix);
// "Version %d.%d Build (%d.%d)" from the product version, 1.0 (0.0) without a fixed block.
std::u16string VersionText(const std::optional<TFixedFileInfo>& Fixed);
// The resource's copyright, else the template with the year.
std::u16string CopyrightText(const std::u16string& LegalCopyright, const std::u16string& Template,
                             int Year);
std::u16string ProcessorText(std::uint16_t Level, std::uint16_t Revision);
std::u16string WindowsVersionText(const TSystemFacts& Facts);
// Bytes as kilobytes with no decimals and the locale's thousands separator ("%.0n").
std::u16string KilobytesText(std::uint64_t Bytes, char16_t ThousandSeparator);
// The two address lines as one map search address: blanks become "+", and everything but
// unreserved URL characters is percent-encoded as UTF-8 so the query reaches the map service as
// it is written.
std::u16string MapSearchUrl(const std::u16string& Address1, const std::u16string& Address2,
                            const std::u16string& Template);

// %d or %s in a template replaced by Value (the first placeholder only).
std::u16string FormatOne(const std::u16string& Template, const std::u16string& Value);

// The one module file whose version the About box shows, for the life of the library; empty
// means the plug-in library's own file. Every ShowAbout replaces it.
std::u16string& AboutModuleFileName();

// ---- The dialog -------------------------------------------------------------------------------

enum class TAboutSheet { SystemSheet, NorvikSheet, AuthorSheet, CommentsSheet };

class TBaseAboutDialog {
 public:
  // Captions of the controls (the window creates them with these).
  std::u16string Caption = u"About";
  std::u16string Logo;
  std::u16string ProductName = u"Title";
  std::u16string Version = u"Version %d.%d Build (%d.%d)";
  std::u16string Copyright;
  std::u16string ProcessorLabel;
  std::u16string WinVerLabel;
  std::u16string PhysMemLabel = u"888.888";
  std::u16string PhysAvailLabel = u"888.888";
  std::u16string PagingFileLabel = u"888.888";
  std::u16string PagingAvailLabel = u"888.888";
  std::u16string EMailLabel;
  std::u16string WebPageLabel;
  std::u16string PhoneLabel;
  std::u16string FaxLabel;
  std::u16string Address1Label;
  std::u16string Address2Label;
  std::u16string DefCommentStatic;
  bool DefCommentStaticVisible = false;

  // Which sheets have a tab, and the one shown.
  bool AuthorSheetVisible = true;
  bool CommentsSheetVisible = true;
  TAboutSheet ActiveSheet = TAboutSheet::SystemSheet;
  // Controls each of the two optional sheets holds (the Author sheet none, the Comments sheet
  // its one static text).
  int AuthorSheetControls = 0;
  int CommentsSheetControls = 1;

  TBaseAboutDialog();

  // Fills every control from the version resource of the module file (AboutModuleFileName; set
  // to the plug-in library's own when empty) and the system's figures.
  void FormCreate(const TSystemFacts& Facts);
  // The same over version information already read (for tests and for the window).
  void FormCreate(const TSystemFacts& Facts, const TVersionStrings& Strings,
                  const std::optional<TFixedFileInfo>& Fixed);

  // What the strings were when FormCreate read them.
  const TVersionStrings& Strings() const noexcept { return Strings_; }

  void SystemInfoButtonClick(ISystemServices& System);
  void EMailLabelClick(ISystemServices& System);
  void WebPageLabelClick(ISystemServices& System);
  void AddressLabelClick(ISystemServices& System);

 private:
  TVersionStrings Strings_;
};

}  // namespace Norvik::Common
