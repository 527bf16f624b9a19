// A stand-in spelling library for the binding and dictionary tests. It knows the words of its
// .dic file byte for byte (after the count line, flags after "/" dropped), reports the .aff's SET
// name, suggests the known words that share the asked word's first byte, and records every call
// so a test can see exactly what reached the library. Built twice: with all eight entry points,
// and without hunspell_put_word (KORVO_FAKE_SEVEN).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#define FAKE_API extern "C" __declspec(dllexport)
#define FAKE_CALL __cdecl
#else
#define FAKE_API extern "C" __attribute__((visibility("default")))
#define FAKE_CALL
#endif

namespace {

struct TFakeDictionary {
  std::string Encoding;
  std::vector<std::string> Words;
  std::set<std::string> Known;
};

std::string Log;
std::set<char**> Outstanding;

void Record(const std::string& entry) { Log += entry + "\n"; }

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

bool Exists(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return f.good();
}

}  // namespace

FAKE_API void* FAKE_CALL hunspell_initialize(const char* aff, const char* dic) {
  Record(std::string("initialize ") + aff + " " + dic);
  // A marker file beside the .dic makes the open fail, so a test can see it retried.
  if (Exists(std::string(dic) + ".refuse")) return nullptr;
  std::ifstream a(aff, std::ios::binary), d(dic, std::ios::binary);
  if (!a || !d) return nullptr;
  auto* dictionary = new TFakeDictionary;
  for (std::string line; std::getline(a, line);) {
    line = StripLineEnd(line);
    if (line.rfind("SET ", 0) == 0) dictionary->Encoding = line.substr(4);
  }
  std::string line;
  std::getline(d, line);  // word count
  while (std::getline(d, line)) {
    line = StripLineEnd(line);
    line = line.substr(0, line.find('/'));
    if (line.empty()) continue;
    dictionary->Words.push_back(line);
    dictionary->Known.insert(line);
  }
  return dictionary;
}

FAKE_API void FAKE_CALL hunspell_uninitialize(void* handle) {
  Record("uninitialize");
  delete static_cast<TFakeDictionary*>(handle);
}

FAKE_API int FAKE_CALL hunspell_spell(void* handle, const char* word) {
  Record(std::string("spell ") + word);
  return static_cast<TFakeDictionary*>(handle)->Known.count(word) != 0 ? 1 : 0;
}

FAKE_API int FAKE_CALL hunspell_suggest(void* handle, const char* word, char*** list) {
  Record(std::string("suggest ") + word);
  std::vector<std::string> found;
  for (const std::string& w : static_cast<TFakeDictionary*>(handle)->Words) {
    if (word[0] != '\0' && w[0] == word[0]) found.push_back(w);
  }
  // Always a real allocation, also for no suggestions, so a missing free shows.
  auto** array = static_cast<char**>(std::malloc(sizeof(char*) * (found.size() + 1)));
  for (std::size_t i = 0; i < found.size(); ++i) {
    array[i] = static_cast<char*>(std::malloc(found[i].size() + 1));
    std::memcpy(array[i], found[i].c_str(), found[i].size() + 1);
  }
  Outstanding.insert(array);
  *list = array;
  return static_cast<int>(found.size());
}

FAKE_API int FAKE_CALL hunspell_suggest_auto(void* handle, const char* word, char*** list) {
  Record(std::string("suggest_auto ") + word);
  return hunspell_suggest(handle, word, list);
}

FAKE_API void FAKE_CALL hunspell_suggest_free(void*, char** list, int n) {
  Record("suggest_free " + std::to_string(n));
  if (Outstanding.erase(list) == 0) {
    Record("suggest_free of an unknown array");
    return;
  }
  for (int i = 0; i < n; ++i) std::free(list[i]);
  std::free(list);
}

FAKE_API const char* FAKE_CALL hunspell_get_dic_encoding(void* handle) {
  Record("get_dic_encoding");
  return static_cast<TFakeDictionary*>(handle)->Encoding.c_str();
}

#if !defined(KORVO_FAKE_SEVEN)
FAKE_API int FAKE_CALL hunspell_put_word(void*, const char* word) {
  Record(std::string("put_word ") + word);
  return 1;
}
#endif

// Test access to the record.
FAKE_API const char* FAKE_CALL fake_hunspell_log() { return Log.c_str(); }
FAKE_API void FAKE_CALL fake_hunspell_clear_log() { Log.clear(); }
FAKE_API int FAKE_CALL fake_hunspell_outstanding() { return static_cast<int>(Outstanding.size()); }
