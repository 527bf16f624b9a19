/*
 * Answers spelling questions and fetches suggestions through the Hunspell library, which is
 * reached by function pointers that may be null. Spell, SpellEncoded and Suggest open the
 * dictionary on first use; Open loads the library, checks the files, creates FHandle and reads the
 * dictionary's encoding. FCodePage from that step governs how words are converted on the way in
 * and suggestions on the way out, so no conversion may come before Open. FState remembers a failed
 * load or missing files, so that later questions give up at once. Spell also keeps its answers in
 * two maps.
 */
#include "spelling/UHunSpell.h"

#include <algorithm>
#include <utility>

#include "platform/File.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WrittenHeap.h"
#include "spelling/UHunSpellLib.h"

namespace Norvik::Lang {

namespace Platform = Norvik::Platform;

namespace {

// An encoding name as a dictionary may declare it, with its Windows code page. Names are listed
// with and without the hyphen after "ISO" or "UTF" because the comparison ignores case but not
// punctuation.
struct TEncoding {
  std::string_view Name;
  std::uint32_t CodePage;
};

// Tried in this order; the first equal name wins.
constexpr TEncoding Encodings[] = {
    {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},  {"ISO-8859-4", 28594},
    {"ISO-8859-5", 28595}, {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},  {"ISO-8859-8", 28598},
    {"ISO-8859-9", 28599}, {"ISO-8859-13", 28603}, {"ISO-8859-15", 28605}, {"UTF-7", 65000},
    {"UTF-8", 65001},      {"KOI8-R", 20866},      {"KOI8-U", 21866},      {"ISO8859-1", 28591},
    {"ISO8859-2", 28592},  {"ISO8859-3", 28593},   {"ISO8859-4", 28594},   {"ISO8859-5", 28595},
    {"ISO8859-6", 28596},  {"ISO8859-7", 28597},   {"ISO8859-8", 28598},   {"ISO8859-9", 28599},
    {"ISO8859-13", 28603}, {"ISO8859-15", 28605},  {"UTF7", 65000},        {"UTF8", 65001},
};

char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Folds ASCII letters alone, independent of the locale, so "utf-8" equals "UTF-8" while other
// bytes must match exactly.
bool SameAsciiText(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Hands the library's suggestion array back whatever happens while it is read.
class TSuggestionArray {
 public:
  explicit TSuggestionArray(void* handle) : handle_(handle) {}
  ~TSuggestionArray() {
    if (hunspell_suggest_free != nullptr) hunspell_suggest_free(handle_, list_, count_);
  }
  TSuggestionArray(const TSuggestionArray&) = delete;
  TSuggestionArray& operator=(const TSuggestionArray&) = delete;

  // Filled by hunspell_suggest and released together with the handle. The strings belong to the
  // library, so they must be copied before this object goes out of scope.
  char** list_ = nullptr;
  int count_ = 0;

 private:
  void* handle_;
};

}  // namespace

std::uint32_t EncodingCodePage(std::string_view EncodingName) noexcept {
  for (const TEncoding& e : Encodings) {
    if (SameAsciiText(EncodingName, e.Name)) return e.CodePage;
  }
  // 0 stands for a name that is not in the table, the empty name included.
  return 0;
}

THunSpell::THunSpell(std::u16string Language, std::u16string DictionaryFolder,
                     std::u16string LibraryFileName)
    : FLibraryFileName(std::move(LibraryFileName)),
      FDictionaryFolder(std::move(DictionaryFolder)),
      FLanguage(std::move(Language)) {}

THunSpell::~THunSpell() {
  if (FHandle != nullptr && hunspell_uninitialize != nullptr) hunspell_uninitialize(FHandle);
  FHandle = nullptr;
}

// An empty setting means the folder of the running module. The result is a full path with a
// trailing delimiter, so a file name can be appended directly: the language "en_US" gives
// "en_US.dic" and "en_US.aff" in that folder.
std::u16string THunSpell::GetDictionaryFolder() const {
  std::u16string folder = FDictionaryFolder;
  if (folder.empty()) folder = Platform::ExtractFilePath(Platform::GetModuleFileName16());
  return Platform::IncludeTrailingPathDelimiter(Platform::ExpandFileName(folder));
}

std::u16string THunSpell::GetDicFileName() const {
  if (FLanguage.empty()) return {};
  return GetDictionaryFolder() + FLanguage + u".dic";
}

std::u16string THunSpell::GetAffFileName() const {
  if (FLanguage.empty()) return {};
  return GetDictionaryFolder() + FLanguage + u".aff";
}

// Loads the library without opening a dictionary. On success FState stays NotOpened, so Open still
// does its whole work; a failure is kept, and Open then returns at once.
bool THunSpell::BindLibrary() {
  if (FState == TState::Failed) return false;
  if (FState != TState::NotOpened) return true;
  // The module's own path takes the loader lock: ask for it here, on the caller's thread, so
  // that an opening in the background never needs that lock.
  FDictionaryFolder = GetDictionaryFolder();
  if (LoadHunspellLibrary(FLibraryFileName)) return true;
  FState = TState::Failed;
  return false;
}

namespace {

constexpr std::size_t TablesPerDictionaryByte = 8;
// Beyond this the rest of the tables fault in as they come.
constexpr std::int64_t MostWrittenAhead = std::int64_t{256} << 20;

}  // namespace

// Does nothing once a handle exists or after a failure. Missing files or an empty language set
// Failed for good, whereas a null handle from the library leaves Opened, so the next call skips
// the loading step and tries the files again.
void THunSpell::Open() {
  if (FState == TState::Failed || FHandle != nullptr) return;
  if (FState == TState::NotOpened) {
    FEncodingName.clear();
    FCodePage = 0;
    if (!LoadHunspellLibrary(FLibraryFileName)) {
      FState = TState::Failed;
      return;
    }
  }
  if (FLanguage.empty()) {
    FState = TState::Failed;
    return;
  }
  FState = TState::Opened;
  const std::u16string dic = GetDicFileName();
  const std::u16string aff = GetAffFileName();
  if (!Platform::FileExists(dic) || !Platform::FileExists(aff)) {
    FState = TState::Failed;
    return;
  }
  if (hunspell_initialize == nullptr) return;
  // The library's tables take about eight times the word list's size. Handles are opened while
  // other threads check: written ahead, their memory costs those threads nothing.
  std::int64_t dicSize = 0;
  if (Platform::TFile file; file.Open(dic, Platform::TFile::Mode::ReadShareRead))
    dicSize = file.Size();
  const auto perByte = static_cast<std::int64_t>(TablesPerDictionaryByte);
  // Clamping before the multiplication bounds the product: a 1 MiB word list asks for 8 MiB, and
  // anything from 32 MiB up asks for 256 MiB. A file that cannot be opened here counts as 0. The
  // object must live until hunspell_initialize has returned.
  const Platform::TWrittenHeap written(static_cast<std::size_t>(
      std::clamp<std::int64_t>(dicSize, 0, MostWrittenAhead / perByte) * perByte));
  FHandle =
      hunspell_initialize(Platform::NativePath(aff).c_str(), Platform::NativePath(dic).c_str());
  if (FHandle == nullptr) return;  // stays Opened: the next question tries again
  const char* name = hunspell_get_dic_encoding != nullptr ? hunspell_get_dic_encoding(FHandle) : "";
  FEncodingName = name != nullptr ? name : "";
  FCodePage = EncodingCodePage(FEncodingName);
  // The answers belong to one dictionary, and the keys of FAnswers to its code page, so neither
  // map may outlive a change of handle.
  FAnswers.clear();
  FAnswersByWord.clear();
}

// False means misspelled or no dictionary; the second case is not remembered, so a later call can
// still succeed. FAnswersByWord spares the conversion for a repeated word, and FAnswers spares the
// library call when different words convert to the same form.
bool THunSpell::Spell(std::string_view Word) {
  if (FHandle == nullptr) Open();
  if (FHandle == nullptr) return false;
  std::string word(Word);
  if (auto known = FAnswersByWord.find(word); known != FAnswersByWord.end()) return known->second;
  std::string form = Platform::Utf8ToCodePage(Word, FCodePage);
  bool correct;
  if (auto known = FAnswers.find(form); known != FAnswers.end()) {
    correct = known->second;
  } else {
    correct = hunspell_spell != nullptr && hunspell_spell(FHandle, form.c_str()) != 0;
    FAnswers.emplace(std::move(form), correct);
  }
  FAnswersByWord.emplace(std::move(word), correct);
  return correct;
}

// Form must already be in the dictionary's code page. Neither answer map is read or filled.
bool THunSpell::SpellEncoded(const std::string& Form) {
  if (FHandle == nullptr) Open();
  if (FHandle == nullptr) return false;
  return hunspell_spell != nullptr && hunspell_spell(FHandle, Form.c_str()) != 0;
}

// List is emptied first, so each early return leaves it empty with a result of 0.
std::int32_t THunSpell::Suggest(std::string_view Word, TStringArray& List) {
  List.clear();
  if (FHandle == nullptr) Open();
  if (FHandle == nullptr) return 0;
  const std::string form = Platform::Utf8ToCodePage(Word, FCodePage);
  if (hunspell_suggest == nullptr) return 0;
  TSuggestionArray array(FHandle);
  array.count_ = hunspell_suggest(FHandle, form.c_str(), &array.list_);
  if (array.list_ == nullptr || array.count_ <= 0) return 0;
  List.reserve(static_cast<std::size_t>(array.count_));
  for (int i = 0; i < array.count_; ++i) {
    const char* s = array.list_[i];
    // A null entry becomes an empty string, which keeps the positions and the count equal to the
    // library's.
    List.push_back(s != nullptr ? Platform::ToUtf16(s, FCodePage) : std::u16string());
  }
  return static_cast<std::int32_t>(List.size());
}

}  // namespace Norvik::Lang
