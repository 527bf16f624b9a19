/*
 * Wraps a Hunspell object in plain C functions, with the object's pointer as the opaque handle.
 * Initialization creates that object, the other calls cast the handle back to use it, and
 * uninitialization deletes it, so no call may use the handle afterwards. Suggestions leave as
 * C-allocated copies that the caller returns for freeing.
 */
#include "hunspelldll/HunspellDll.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <hunspell/hunspell.hxx>
#include <new>
#include <string>
#include <vector>

namespace {

Hunspell* AsDictionary(void* handle) { return static_cast<Hunspell*>(handle); }

// Hunspell builds an empty dictionary from files it cannot read; we answer null instead.
bool Readable(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Copies the suggestions into one malloc'd array of malloc'd strings; nothing on failure.
int HandOut(const std::vector<std::string>& words, char*** list) {
  *list = nullptr;
  if (words.empty()) return 0;
  auto** array = static_cast<char**>(std::calloc(words.size(), sizeof(char*)));
  if (array == nullptr) return 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The extra byte holds the terminating zero: a 5-byte word takes 6. Sizes are in bytes, not
    // letters.
    array[i] = static_cast<char*>(std::malloc(words[i].size() + 1));
    if (array[i] == nullptr) {
      // Only the strings before i exist at this point; they go first, while the array still holds
      // their pointers.
      for (std::size_t j = 0; j < i; ++j) std::free(array[j]);
      std::free(array);
      return 0;
    }
    std::memcpy(array[i], words[i].c_str(), words[i].size() + 1);
  }
  *list = array;
  return static_cast<int>(words.size());
}

}  // namespace

extern "C" {

void* HUNSPELLDLL_CALL hunspell_initialize(const char* aff, const char* dic) {
  if (!Readable(aff) || !Readable(dic)) return nullptr;
  // A C caller cannot handle a C++ exception, so a failed construction becomes null here.
  try {
    return new Hunspell(aff, dic);
  } catch (...) {
    return nullptr;
  }
}

void HUNSPELLDLL_CALL hunspell_uninitialize(void* handle) { delete AsDictionary(handle); }

int HUNSPELLDLL_CALL hunspell_spell(void* handle, const char* word) {
  if (handle == nullptr || word == nullptr) return 0;
  try {
    return AsDictionary(handle)->spell(std::string(word)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int HUNSPELLDLL_CALL hunspell_suggest(void* handle, const char* word, char*** list) {
  if (list == nullptr) return 0;
  *list = nullptr;
  if (handle == nullptr || word == nullptr) return 0;
  try {
    return HandOut(AsDictionary(handle)->suggest(std::string(word)), list);
  } catch (...) {
    return 0;
  }
}

int HUNSPELLDLL_CALL hunspell_suggest_auto(void* handle, const char* word, char*** list) {
  if (list == nullptr) return 0;
  *list = nullptr;
  if (handle == nullptr || word == nullptr) return 0;
  // A check that throws also answers 0, so such a word still goes on to the suggestions.
  if (hunspell_spell(handle, word) != 0) return 0;
  return hunspell_suggest(handle, word, list);
}

void HUNSPELLDLL_CALL hunspell_suggest_free(void* /*handle*/, char** list, int n) {
  if (list == nullptr) return;
  // n must be the count returned with this list, since it alone bounds the loop.
  for (int i = 0; i < n; ++i) std::free(list[i]);
  std::free(list);
}

const char* HUNSPELLDLL_CALL hunspell_get_dic_encoding(void* handle) {
  if (handle == nullptr) return "";
  // The pointer leads into the dictionary's own string, so it ends with the handle and must not be
  // freed.
  return AsDictionary(handle)->get_dict_encoding().c_str();
}

int HUNSPELLDLL_CALL hunspell_put_word(void* handle, const char* word) {
  if (handle == nullptr || word == nullptr) return 0;
  try {
    // Hunspell's add returns 0 on success, the reverse of this function's result.
    return AsDictionary(handle)->add(std::string(word)) == 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
}
