#pragma once

// The system as the About dialog sees it on Windows.

#include <windows.h>

#include "about/UBaseAboutBox.h"

namespace Norvik::Common {

// Processor, Windows version, memory, the locale's thousands separator, the year and the
// library's title, read now.
TSystemFacts GatherSystemFacts();

class TWin32SystemServices final : public ISystemServices {
 public:
  explicit TWin32SystemServices(HWND Dialog) : Dialog_(Dialog) {}
  std::optional<std::u16string> ReadMachineString(const std::u16string& Key,
                                                  const std::u16string& Value) override;
  std::u16string SystemDirectory() override;
  bool FileExists(const std::u16string& Path) override;
  void StartProcess(const std::u16string& Path) override;
  void ShellOpen(const std::u16string& Target) override;
  TMailResult ComposeMail(const std::u16string& Recipient) override;
  void ShowMessage(const std::u16string& Text) override;

 private:
  HWND Dialog_;
};

}  // namespace Norvik::Common
