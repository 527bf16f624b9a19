// The target of the instance panel as rich text: what a real rich edit reads back from it.

#include <gtest/gtest.h>
#include <windows.h>

#include "review/win32/UMarkedRichText.h"
// richedit.h needs the declarations of windows.h.
#include <richedit.h>

#include <cstring>
#include <string>

namespace {

using namespace Norvik::Review::Win32;

struct TSource {
  const std::string* Text;
  std::size_t At;
};

DWORD CALLBACK Read(DWORD_PTR Cookie, LPBYTE Buffer, LONG Wanted, LONG* Given) {
  auto* Source = reinterpret_cast<TSource*>(Cookie);
  const std::size_t Bytes =
      std::min(Source->Text->size() - Source->At, static_cast<std::size_t>(Wanted));
  std::memcpy(Buffer, Source->Text->data() + Source->At, Bytes);
  Source->At += Bytes;
  *Given = static_cast<LONG>(Bytes);
  return 0;
}

class RichEditText : public ::testing::Test {
 protected:
  void SetUp() override {
    Library = LoadLibraryW(L"riched20.dll");
    ASSERT_NE(Library, nullptr);
    Edit = CreateWindowExW(0, L"RichEdit20W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 400, 200, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(Edit, nullptr);
  }
  void TearDown() override {
    if (Edit != nullptr) DestroyWindow(Edit);
    if (Library != nullptr) FreeLibrary(Library);
  }

  // Streams the rich text in; returns the plain text the control holds, paragraphs as CR.
  std::u16string Load(const std::string& Rtf) {
    TSource Source{&Rtf, 0};
    EDITSTREAM Stream{};
    Stream.dwCookie = reinterpret_cast<DWORD_PTR>(&Source);
    Stream.pfnCallback = &Read;
    SendMessageW(Edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&Stream));
    GETTEXTLENGTHEX Length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    const auto Size = SendMessageW(Edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&Length), 0);
    std::u16string Text(static_cast<std::size_t>(Size) + 1, u'\0');
    GETTEXTEX Get{};
    Get.cb = static_cast<DWORD>(Text.size() * sizeof(char16_t));
    Get.flags = GT_DEFAULT;
    Get.codepage = 1200;
    SendMessageW(Edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&Get),
                 reinterpret_cast<LPARAM>(Text.data()));
    Text.resize(std::char_traits<char16_t>::length(Text.c_str()));
    return Text;
  }

  CHARFORMAT2W FormatAt(LONG Start, LONG Length) {
    CHARRANGE Range{Start, Start + Length};
    SendMessageW(Edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&Range));
    CHARFORMAT2W Format{};
    Format.cbSize = sizeof(Format);
    SendMessageW(Edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
    return Format;
  }

  bool Marked(LONG Start, LONG Length) {
    const CHARFORMAT2W F = FormatAt(Start, Length);
    return (F.dwMask & CFM_BOLD) != 0 && (F.dwEffects & CFE_BOLD) != 0 &&
           (F.dwMask & CFM_COLOR) != 0 && (F.dwEffects & CFE_AUTOCOLOR) == 0 &&
           F.crTextColor == RGB(255, 0, 0);
  }
  bool Plain(LONG Start, LONG Length) {
    const CHARFORMAT2W F = FormatAt(Start, Length);
    return (F.dwMask & CFM_BOLD) != 0 && (F.dwEffects & CFE_BOLD) == 0 &&
           F.crTextColor != RGB(255, 0, 0);
  }

  HMODULE Library = nullptr;
  HWND Edit = nullptr;
};

// Whatever a segment holds comes back as text: rich text of its own, braces, backslashes, letters
// beyond ASCII, characters beyond the basic plane, tabs.
TEST_F(RichEditText, EverySegmentComesBackAsItsText) {
  const std::u16string Texts[] = {
      u"",
      u"hisa in Hisa",
      u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b bold\\b0}",
      u"\\par \\u-1234? {} ;",
      u"Hi\u0161a \u010Cez \u017Eelo \u00AB\u00BB \u2026",
      u"\U0001D400\U0001F600 z",
      u"a\tb",
  };
  for (const std::u16string& Text : Texts) {
    EXPECT_EQ(Load(MarkedRichText(Text, {}, u"Tahoma", 10)), Text)
        << std::string(Text.begin(), Text.end());
  }
}

TEST_F(RichEditText, LineBreaksEndParagraphs) {
  EXPECT_EQ(Load(MarkedRichText(u"a\r\nb\nc\rd", {}, u"Tahoma", 10)), u"a\rb\rc\rd");
}

// Exactly the marked characters are bold and red, in the face and size asked for, whatever the
// control's own font (the system font of a new rich edit is bold).
TEST_F(RichEditText, MarksAreBoldAndRed) {
  const std::u16string Text = u"abc1 abc {abc} Hi\u0161a\r\nhi\u0161a.";
  const TTextMarks Marks = {{0, 3}, {5, 3}, {10, 3}, {15, 4}, {21, 4}};
  ASSERT_EQ(Load(MarkedRichText(Text, Marks, u"Segoe UI", 12)),
            u"abc1 abc {abc} Hi\u0161a\rhi\u0161a.");
  // Rich edit positions: the CR LF is one character.
  for (const auto& [Start, Length] : TTextMarks{{0, 3}, {5, 3}, {10, 3}, {15, 4}, {20, 4}})
    EXPECT_TRUE(Marked(Start, Length)) << Start;
  for (const auto& [Start, Length] : TTextMarks{{3, 2}, {8, 2}, {13, 2}, {24, 1}})
    EXPECT_TRUE(Plain(Start, Length)) << Start;
  const CHARFORMAT2W F = FormatAt(0, 25);
  EXPECT_EQ(std::wstring(F.szFaceName), L"Segoe UI");
  EXPECT_EQ(F.yHeight, 12 * 20);
}

// Marks that overlap one before them or lie outside the text are left out, not written twice.
TEST_F(RichEditText, OddMarksAreLeftOut) {
  const std::u16string Text = u"hisa, hisa";
  EXPECT_EQ(Load(MarkedRichText(Text, {{6, 4}, {0, 4}, {2, 4}, {20, 3}, {3, 0}}, u"Tahoma", 9)),
            Text);
  EXPECT_TRUE(Marked(0, 4));
  EXPECT_TRUE(Marked(6, 4));
  EXPECT_TRUE(Plain(4, 2));
}

}  // namespace
