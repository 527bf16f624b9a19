/*
 * Gathers a job's words and options and lays them out on disk where the plug-in looks for them.
 * Word lists are parsed into a vector that grows from file to file, ReadUserSettings fetches the
 * stored values, and TJobSettingsFolder::Create writes the chosen set into a private folder.
 * Create also redirects the process's temporary folder, so the user's settings have to be read
 * before it. The folder object must outlive the plug-in's work, since its destructor deletes the
 * files.
 */
#include "tools/host/JobSettings.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "KorvoLanguage.h"
#include "model/UKVSpellerClasses.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/USettingsStore.h"
#include "tools/host/HostInput.h"

namespace KorvoHost {
namespace {

using namespace Norvik::Platform;

// Carriage return counts as a blank, so the CR of a CRLF line end is trimmed along with trailing
// spaces.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::u16string StoredSettingsFile(const std::u16string& temp) {
  return IncludeTrailingPathDelimiter(temp) + u"Korvo" + PathDelim +
         KorvoLanguage::SettingsFileName;
}

bool PointTemporaryFolderAt(const std::u16string& folder) {
#ifdef _WIN32
  // The plug-in asks GetTempPathW, which reads TMP first.
  const auto* value = reinterpret_cast<const wchar_t*>(folder.c_str());
  return _wputenv_s(L"TMP", value) == 0 && _wputenv_s(L"TEMP", value) == 0;
#else
  // The last argument, 1, replaces a TMPDIR that is already set.
  return setenv("TMPDIR", NativePath(folder).c_str(), 1) == 0;
#endif
}

}  // namespace

// Words are collected in a local vector and appended only at the end, so an error leaves the
// caller's list unchanged. Earlier entries are kept, and duplicates are not removed.
bool ReadWordListText(const std::string& text, const std::string& path,
                      std::vector<std::u16string>& words, std::string& error) {
  std::size_t pos = 0, line = 0;
  // Left in place, the byte order mark would become part of the first word.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  std::vector<std::u16string> read;
  while (pos < text.size()) {
    ++line;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    pos = end + 1;
    for (std::size_t i = 0; i < l.size(); ++i) {
      // A # inside a word stays: "C# # language" is cut at the second #, and trimming then leaves
      // "C#".
      if (l[i] == '#' && (i == 0 || IsBlank(l[i - 1]))) {
        l.resize(i);
        break;
      }
    }
    while (!l.empty() && IsBlank(l.back())) l.pop_back();
    std::size_t start = 0;
    while (start < l.size() && IsBlank(l[start])) ++start;
    l.erase(0, start);
    if (l.empty()) continue;
    std::u16string word;
    if (!DecodeUtf8Strict(l, word)) {
      error = path + ":" + std::to_string(line) + ": not valid UTF-8";
      return false;
    }
    if (word.find(u'\0') != std::u16string::npos) {
      error = path + ":" + std::to_string(line) + ": a NUL character in a word";
      return false;
    }
    read.push_back(std::move(word));
  }
  words.insert(words.end(), read.begin(), read.end());
  return true;
}

bool ReadWordList(const std::string& path, std::vector<std::u16string>& words, std::string& error) {
  std::string text;
  TInputError e;
  if (!ReadWholeFile(path, text, e)) {
    error = path + ": cannot read the word list (" + e.Message + ")";
    return false;
  }
  return ReadWordListText(text, path, words, error);
}

TStoredSettings ReadUserSettings() {
  TStoredSettings s;
  const std::u16string temp = GetTempFolder();
  // Without a temporary folder the result keeps the defaults of TStoredSettings and an empty word
  // list.
  if (temp.empty()) return s;
  const std::u16string file = StoredSettingsFile(temp);
  LoadSettings(file, s.WorkingMode, s.Options);
  TUnknownWordList list;
  LoadWords(file, list);
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    s.Words.emplace_back(list.Words.Objects(i)->Text);
  }
  return s;
}

TJobSettingsFolder::~TJobSettingsFolder() {
  if (folder_.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(folder_), ec);
}

bool TJobSettingsFolder::MakeFolder(std::string& error) {
  const std::u16string temp = GetTempFolder();
  if (temp.empty()) {
    error = "no temporary folder for the job's settings";
    return false;
  }
#ifdef _WIN32
  const int pid = _getpid();
#else
  const int pid = static_cast<int>(getpid());
#endif
  std::random_device random;
  // At most 16 names are tried; process 4711 with random value 52 gives "korvo-host-4711-52". If
  // folder_ is already set, the loop does not run and that folder is kept.
  for (int attempt = 0; attempt < 16 && folder_.empty(); ++attempt) {
    const std::u16string candidate =
        IncludeTrailingPathDelimiter(temp) + u"korvo-host-" +
        Utf8ToUtf16(std::to_string(pid) + "-" + std::to_string(random() % 1000000)) + PathDelim;
    // A name already in use is passed over, because the destructor removes the chosen folder with
    // all its contents.
    if (DirectoryExists(candidate) || FileExists(candidate)) continue;
    if (ForceDirectories(candidate)) folder_ = candidate;
  }
  if (folder_.empty()) {
    error = "cannot create a folder for the job's settings in " + Utf16ToUtf8(temp);
    return false;
  }
  return true;
}

bool TJobSettingsFolder::Create(std::uint8_t options, const std::vector<std::u16string>& words,
                                std::string& error) {
  // A second call reuses the folder and stores into the same file. After a failure further down,
  // folder_ stays set, so the destructor still cleans up.
  if (folder_.empty() && !MakeFolder(error)) return false;
  const std::u16string korvo = folder_ + u"Korvo" + PathDelim;
  if (!ForceDirectories(korvo)) {
    error = "cannot create " + Utf16ToUtf8(korvo);
    return false;
  }
  const std::u16string file = korvo + KorvoLanguage::SettingsFileName;
  StoreSettings(file, wmFalseAlarms, options);
  TUnknownWordList list;
  for (const std::u16string& w : words) list.Add(w, nullptr);
  StoreWords(file, list);
  // The store absorbs its errors; make sure the plug-in will find what it needs.
  if (!FileExists(file) || !FileExists(GetWordsFileName(file))) {
    error = "cannot write the job's settings into " + Utf16ToUtf8(korvo);
    return false;
  }
  // Redirecting comes last, so an earlier failure leaves the process's temporary folder as it was.
  if (!PointTemporaryFolderAt(folder_)) {
    error = "cannot set the temporary folder for the job";
    return false;
  }
  return true;
}

}  // namespace KorvoHost
