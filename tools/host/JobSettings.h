#pragma once

// The settings a job runs with when the command line or a project file gives any: written as a
// settings record and a word file in the stored format into a private folder of the job's own,
// which becomes the process's temporary folder for the job, so that the plug-in reads them there
// and the user's own stored files are neither read by it nor written.

#include <cstdint>
#include <string>
#include <vector>

#include "model/USettings.h"

namespace KorvoHost {

// A project word list: UTF-8, one word a line, blanks around a word ignored, # starting a
// comment (at the start of a line or after a blank). False with Error naming the file and line.
bool ReadWordList(const std::string& path, std::vector<std::u16string>& words, std::string& error);
bool ReadWordListText(const std::string& text, const std::string& path,
                      std::vector<std::u16string>& words, std::string& error);

// The user's stored settings and remembered words, read only (nothing is created or written).
struct TStoredSettings {
  std::uint8_t WorkingMode = DefaultWorkingMode;
  std::uint8_t Options = ExclusionOption::Defaults;
  std::vector<std::u16string> Words;
};
TStoredSettings ReadUserSettings();

class TJobSettingsFolder {
 public:
  TJobSettingsFolder() = default;
  ~TJobSettingsFolder();
  TJobSettingsFolder(const TJobSettingsFolder&) = delete;
  TJobSettingsFolder& operator=(const TJobSettingsFolder&) = delete;

  // A fresh folder of the job's own under the temporary folder, nothing in it yet.
  bool MakeFolder(std::string& error);
  // MakeFolder, then working mode 0 (false alarms) with Options and Words as the remembered false
  // alarms, and the process's temporary folder pointed at it.
  bool Create(std::uint8_t options, const std::vector<std::u16string>& words, std::string& error);

  // The folder that the plug-in's temporary folder now is (with a trailing delimiter).
  const std::u16string& Folder() const noexcept { return folder_; }

 private:
  std::u16string folder_;
};

}  // namespace KorvoHost
