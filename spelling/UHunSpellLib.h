#pragma once

// Run-time binding of the spelling library: one process-wide module and eight entry-point slots.
// THunSpell is the only user of the slots. Every caller tests a slot for null before calling it.

#include <string>

#if defined(_WIN32)
#define HUNSPELL_CALL __cdecl
#else
#define HUNSPELL_CALL
#endif

using THunspellInitialize = void*(HUNSPELL_CALL*)(const char* aff, const char* dic);
using THunspellUninitialize = void(HUNSPELL_CALL*)(void* handle);
using THunspellSpell = int(HUNSPELL_CALL*)(void* handle, const char* word);
using THunspellSuggest = int(HUNSPELL_CALL*)(void* handle, const char* word, char*** list);
using THunspellSuggestAuto = int(HUNSPELL_CALL*)(void* handle, const char* word, char*** list);
using THunspellSuggestFree = void(HUNSPELL_CALL*)(void* handle, char** list, int n);
using THunspellGetDicEncoding = const char*(HUNSPELL_CALL*)(void* handle);
using THunspellPutWord = int(HUNSPELL_CALL*)(void* handle, const char* word);

// The eight slots, in binding order; null until the library is bound, null again once released.
extern THunspellInitialize hunspell_initialize;
extern THunspellUninitialize hunspell_uninitialize;
extern THunspellSpell hunspell_spell;
extern THunspellSuggest hunspell_suggest;
extern THunspellSuggestAuto hunspell_suggest_auto;  // bound only, never called
extern THunspellSuggestFree hunspell_suggest_free;
extern THunspellGetDicEncoding hunspell_get_dic_encoding;
extern THunspellPutWord hunspell_put_word;  // bound only, never called

// The library's file name when none is given.
#if defined(_WIN32)
inline constexpr char16_t DefaultHunspellLibraryName[] = u"hunspelldll.dll";
#else
inline constexpr char16_t DefaultHunspellLibraryName[] = u"libhunspelldll.so";
#endif

// Loads the library and binds all eight names; true when all are bound. An empty name means the
// default name. A bare file name is looked for in the plug-in library's own folder only, never via
// the current directory or the search path. Binding is all or nothing: when a name is missing the
// module is released again and every slot stays null, so a later call tries afresh. Once bound,
// later calls return true without loading anything.
bool LoadHunspellLibrary(const std::u16string& FileName);

// Releases the module and clears the slots. Runs at plug-in unload, after the job's speller (and
// with it the only open dictionary) has been released.
void UnloadHunspellLibrary();

bool IsHunspellLibraryBound() noexcept;

// The path LoadHunspellLibrary loads for FileName (default name and folder applied).
std::u16string ResolveHunspellLibraryPath(const std::u16string& FileName);
