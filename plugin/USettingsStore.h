#pragma once

// The settings and remembered words kept between jobs: a 256-byte settings record and a UTF-16
// word list beside it, in the folder "Korvo" under the user's temporary folder. Every read and
// write absorbs its own errors; an empty file name means "nothing is read or written".

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/USettings.h"

class TUnknownWordList;

// Size of the settings record; a file of any other size is not read.
constexpr std::size_t SettingsRecordSize = 256;
constexpr std::uint16_t SettingsSignature = 0x5AA5;
constexpr std::int32_t SettingsVersion = 6;
// The six exclusion options occupy bits 0 .. 5.
constexpr std::uint8_t SettingsOptionsMask = ExclusionOption::All;

// Temporary folder + "Korvo" + delimiter + the language's settings file name
// ("KorvoQASpellerF1.cfg" for Slovenian, which keeps its historical name); creates the folder with
// its parents. Empty when the temporary folder cannot be determined and, on POSIX, when the folder
// is not the user's own (a symbolic link or another user's folder is never written into).
std::u16string GetSettingsFileName();

// The word file that goes with a settings file.
std::u16string GetWordsFileName(const std::u16string& FileName);

// Takes WorkingMode (and Options when the version field is positive) from a 256-byte record;
// anything else leaves both as they are.
void LoadSettings(const std::u16string& FileName, std::uint8_t& WorkingMode, std::uint8_t& Options);

// Adds every non-empty line of FileName + ".items" to List, without a segment, up to the first
// NUL; words added before a read error stay.
void LoadWords(const std::u16string& FileName, TUnknownWordList& List);

// Both stores replace their file whole (the new content is written beside it first): a write that
// fails, is refused by a reader's or writer's lock, or is killed leaves the previous file as it
// was.
void StoreSettings(const std::u16string& FileName, std::uint8_t WorkingMode, std::uint8_t Options);

// Writes each word's Text followed by CR LF, in list order, to FileName + ".items".
void StoreWords(const std::u16string& FileName, const TUnknownWordList& List);
