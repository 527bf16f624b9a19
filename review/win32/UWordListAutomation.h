#pragma once

// Word lists out of the review dialog: on the clipboard as Unicode text, and from there pasted
// into a new Word document or a new Excel workbook driven by automation (late binding: every
// member is looked up by name at run time, so no type library of either application is needed).

#include <windows.h>

#include <string>

namespace Norvik::Review::Win32 {

// The ProgIDs of the two applications.
inline constexpr wchar_t WordProgId[] = L"Word.Application";
inline constexpr wchar_t ExcelProgId[] = L"Excel.Application";

// Puts Text on the clipboard as CF_UNICODETEXT. False (the clipboard then left as it was) when
// the clipboard cannot be opened or the memory cannot be had.
bool ExportWordsToClipboard(HWND Owner, const std::u16string& Text);

// The text on the clipboard, then a new Word document / Excel workbook that pastes it. Errors
// are shown in a message box titled Caption, with the error icon, owned by Owner; the
// application is then left without the new document (Word quits without saving; Excel closes the
// new workbook without saving and quits). Nothing is started when the clipboard could not be
// set: the application would paste whatever was there before.
void ExportWordsToWord(HWND Owner, const std::u16string& Caption, const std::u16string& Text);
void ExportWordsToExcel(HWND Owner, const std::u16string& Caption, const std::u16string& Text);

// The automation half alone: paste what the clipboard holds.
void OpenInWord(HWND Owner, const std::u16string& Caption);
void OpenInExcel(HWND Owner, const std::u16string& Caption);

}  // namespace Norvik::Review::Win32
