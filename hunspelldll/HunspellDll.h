#pragma once

// The eight entry points of our spelling library, plain cdecl C functions under undecorated names.
// The plug-in never links this header's library; it binds the names at run time (UHunSpellLib).

#if defined(_WIN32)
#define HUNSPELLDLL_API __declspec(dllexport)
#else
#define HUNSPELLDLL_API __attribute__((visibility("default")))
#endif

#define HUNSPELLDLL_CALL __cdecl

#if !defined(_WIN32)
#undef HUNSPELLDLL_CALL
#define HUNSPELLDLL_CALL
#endif

extern "C" {

// Opens the dictionary from its .aff and .dic files (paths as the C runtime takes them); null when
// either file cannot be read or the dictionary cannot be built.
HUNSPELLDLL_API void* HUNSPELLDLL_CALL hunspell_initialize(const char* aff, const char* dic);

// Closes a dictionary; null is ignored.
HUNSPELLDLL_API void HUNSPELLDLL_CALL hunspell_uninitialize(void* handle);

// Nonzero when the word (in the dictionary's encoding) is correct.
HUNSPELLDLL_API int HUNSPELLDLL_CALL hunspell_spell(void* handle, const char* word);

// Stores a newly allocated array of suggestions in *list and returns their number; the array is
// handed back through hunspell_suggest_free. *list is null when there are none.
HUNSPELLDLL_API int HUNSPELLDLL_CALL hunspell_suggest(void* handle, const char* word, char*** list);

// Suggestions for a word that is not correct; a correct word gets none.
HUNSPELLDLL_API int HUNSPELLDLL_CALL hunspell_suggest_auto(void* handle, const char* word,
                                                           char*** list);

// Frees an array from hunspell_suggest or hunspell_suggest_auto; a null list is ignored.
HUNSPELLDLL_API void HUNSPELLDLL_CALL hunspell_suggest_free(void* handle, char** list, int n);

// The encoding as the .aff file names it (SET line), owned by the dictionary.
HUNSPELLDLL_API const char* HUNSPELLDLL_CALL hunspell_get_dic_encoding(void* handle);

// Adds a word to the run-time dictionary only (the files are not changed); nonzero on success.
HUNSPELLDLL_API int HUNSPELLDLL_CALL hunspell_put_word(void* handle, const char* word);
}
