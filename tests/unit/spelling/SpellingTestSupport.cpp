/*
 * Builds the surroundings of a spelling test: dictionary files in a folder that lives as long as
 * its object, and a view into a loaded library that logs the calls made to it. Dictionaries are
 * put together as strings and written through the folder object, so they go when it does. The log
 * is reached through function pointers looked up once, at construction, which hold only while the
 * record object keeps the library loaded.
 */
#include "tests/unit/spelling/SpellingTestSupport.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/DynamicLibrary.h"
#include "platform/System.h"

namespace SpellingTest {

namespace Platform = Norvik::Platform;

TTempFolder::TTempFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name already exists, and the next attempt then takes a
  // new counter value; other failures throw at once.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::ostringstream name;
    name << "korvo-spelling-" << std::to_string(Platform::GetTickCount32()) << "-" << counter++;
    path_ = base / name.str();
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no temporary folder");
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // With the error_code overload a failed removal is dropped instead of thrown out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TTempFolder::Path() const {
  return Platform::IncludeTrailingPathDelimiter(path_.u16string());
}

void TTempFolder::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open ends here too, as writing to a failed stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write fixture");
}

void TTempFolder::Remove(std::string_view name) const {
  std::filesystem::remove(path_ / std::string(name));
}

void WriteDictionary(const TTempFolder& folder, std::string_view name, std::string_view encoding,
                     std::initializer_list<std::string_view> words) {
  std::string aff;
  if (!encoding.empty()) aff = "SET " + std::string(encoding) + "\n";
  aff += "TRY abcdefghijklmnopqrstuvwxyz\n";
  std::string dic = std::to_string(words.size()) + "\n";
  for (std::string_view w : words) dic += std::string(w) + "\n";
  folder.Write(std::string(name) + ".aff", aff);
  folder.Write(std::string(name) + ".dic", dic);
}

std::u16string ProgramFolder() {
  return Platform::ExtractFilePath(Platform::GetModuleFileName16());
}

TFakeRecord::TFakeRecord(const std::u16string& libraryPath)
    : library_(Platform::LoadDynamicLibrary(libraryPath)) {
  if (library_ == nullptr) throw std::runtime_error("stand-in library not found");
  log_ = reinterpret_cast<const char* (*)()>(
      Platform::GetLibrarySymbol(library_, "fake_hunspell_log"));
  clear_ =
      reinterpret_cast<void (*)()>(Platform::GetLibrarySymbol(library_, "fake_hunspell_clear_log"));
  outstanding_ = reinterpret_cast<int (*)()>(
      Platform::GetLibrarySymbol(library_, "fake_hunspell_outstanding"));
  if (log_ == nullptr || clear_ == nullptr || outstanding_ == nullptr)
    throw std::runtime_error("stand-in library lacks its record");
}

TFakeRecord::~TFakeRecord() { Platform::FreeDynamicLibrary(library_); }

// The text is copied into the string, so a result taken earlier outlasts a later Clear.
std::string TFakeRecord::Log() const { return log_(); }
void TFakeRecord::Clear() const { clear_(); }
int TFakeRecord::Outstanding() const { return outstanding_(); }

void TFakeRecord::CloseDictionary(void* handle) const {
  auto* close = reinterpret_cast<void (*)(void*)>(
      Platform::GetLibrarySymbol(library_, "hunspell_uninitialize"));
  if (close != nullptr) close(handle);
}

int TFakeRecord::Count(std::string_view prefix) const {
  std::istringstream lines(Log());
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    // Searching back from position 0 can match only at the start: for "ab", the line "abc" counts
    // and "cab" does not. An empty prefix counts every line.
    if (line.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

}  // namespace SpellingTest
