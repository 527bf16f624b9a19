#pragma once

// Drives the review dialog of the real plug-in as a user would: a job runs through the exports
// as a host runs it, and a second thread finds the dialog and works it with window messages to
// its controls, key presses as synthesized input, and OK or Cancel by their buttons.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "review/win32/UReviewWindowIds.h"
#include "tests/win32/ReviewAutoConfirm.h"

namespace ReviewDialogDriver {

namespace fs = std::filesystem;
namespace Ids = ReviewWindowIds;
using ReviewAutoConfirm::FindControl;
using TBytes = std::vector<unsigned char>;
using TWords = std::vector<std::wstring>;

struct TSegment {
  std::u16string Source, Target;
};

// The job of most tests: unknown words QWXZ (also in its source), ZZKV, qwerzx (twice),
// blorfik, zrkbl, prbl. (an abbreviation), hisa (twice in one target), and abc123 once words
// with numbers are checked, and mizza (which has suggestions).
extern const std::vector<TSegment> Job;
// Its words in the left list at the start.
extern const TWords AllWords;

// Results as (word, segment id) in the order GetNextResult gives them.
using TResults = std::vector<std::pair<std::wstring, std::int32_t>>;

std::wstring WinePath(const char* Path);
bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds = 5000);
std::wstring Text(HWND Hwnd);

// The words of the left list in row order, of the right list in entry order.
TWords LeftWords(HWND Form);
TWords RightWords(HWND Form);
TWords Sorted(TWords Words);
int RowOf(HWND Form, const std::wstring& Word);  // -1 when not in the left list
int FocusedRow(HWND Form);
TWords SelectedLeftWords(HWND Form);  // in row order

// Selects exactly these rows of the left list, the first one focused, as a click and Ctrl+clicks
// leave them.
void SelectLeft(HWND Form, const TWords& Words);
// A click on entry k of the right list (with Ctrl: added to the selection).
void ClickRight(HWND Form, int Entry, bool Control = false);
// A key press as the keyboard gives it, to the dialog in front (Front: made the foreground
// window first).
void Press(HWND Form, WORD Key, bool Control = false, bool Shift = false, bool Front = true);
// Alt and a key, as for a label's accelerator.
void PressAlt(HWND Form, WORD Key);
// Plain key presses one after the other, to whatever takes the keyboard now (an open menu).
void PressKeys(HWND Form, std::initializer_list<int> Keys);
// The control of the dialog's thread with the keyboard focus.
HWND FocusedControl(HWND Form);
// Typed characters, to the control with the focus.
void Type(HWND Form, const std::wstring& Characters);
void Command(HWND Form, const wchar_t* Action);
// The buttons of the form that show an action carry its command as their identifier.
HWND ActionButton(HWND Form, const wchar_t* Action);
// A click on a button as the button reports it (a BM_CLICK is lost while another window is the
// active one). Posted: a button that opens a menu returns only when the menu closes.
void PostClick(HWND Button);
void Click(HWND Form, int Id);

// A popup menu as the user sees it: its entries, separators as "-", submenus with theirs.
struct TMenuEntry {
  std::wstring Caption;  // with the shortcut's text after a tab, as the menu shows it
  bool Enabled = true;
  std::vector<TMenuEntry> Items;
  bool operator==(const TMenuEntry&) const = default;
};
using TMenu = std::vector<TMenuEntry>;
std::wstring ToString(const TMenu& Menu);
void PrintTo(const TMenuEntry& Entry, std::ostream* Out);
// The captions without the shortcuts' texts.
TMenu WithoutShortcuts(TMenu Menu);

// The popup menu window the dialog shows now (null when none came within the time).
HWND WaitForMenu(int Milliseconds = 5000);
TMenu MenuEntries(HWND MenuWindow);
// Closes every open popup menu with Esc; false when one stays open.
bool CloseMenus(HWND Form);

// A control's window rectangle in the client coordinates of Reference.
RECT RectIn(HWND Control, HWND Reference);
inline int Width(const RECT& R) { return R.right - R.left; }
inline int Height(const RECT& R) { return R.bottom - R.top; }

// The window as it is on the screen, as a 24-bit BMP file in the suite's output folder (turned
// into PNG after the suite).
void SaveScreenshot(HWND Hwnd, const char* Name);

TBytes ReadBytes(const fs::path& File);
void WriteBytes(const fs::path& File, const TBytes& Bytes);
// The 256-byte settings record: signature, working mode, version 6, options.
TBytes SettingsRecord(std::uint32_t Mode, std::uint32_t Options);
// The word file: UTF-16 words, each ending with CR LF.
TBytes WordFile(const TWords& Words);

// A job of the plug-in loaded as a host loads it, in a scratch folder of its own.
class ReviewDialog : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path SettingsFile() const { return Scratch / "Korvo" / "KorvoQASpellerF1.cfg"; }
  fs::path ItemsFile() const { return Scratch / "Korvo" / "KorvoQASpellerF1.cfg.items"; }

  // Runs one job of Segments; User works the dialog on a thread of its own while GetFirstResult
  // waits. Whatever User does, the dialog is closed afterwards.
  TResults RunJob(const std::function<void(HWND)>& User, bool& Shown,
                  const std::vector<TSegment>& Segments = Job);

  struct TPlugin;
  std::shared_ptr<TPlugin> Plugin;
  fs::path Scratch;
};

}  // namespace ReviewDialogDriver
