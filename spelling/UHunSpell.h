#pragma once

// One Hunspell dictionary: finds its .aff and .dic files, opens them through the bound spelling
// library on first use, and answers two questions about a UTF-8 word: is it correct, and what
// are the suggestions. The conversion to and from the dictionary's 8-bit encoding happens here.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Norvik::Lang {

// Windows code page for an encoding name as a dictionary reports it; 0 when the name is not one
// of ours. ASCII letters match regardless of case; nothing else is normalised.
std::uint32_t EncodingCodePage(std::string_view EncodingName) noexcept;

class THunSpell {
 public:
  enum class TState : std::uint8_t { NotOpened = 0, Failed = 1, Opened = 2 };
  using TStringArray = std::vector<std::u16string>;

  // Nothing is loaded or opened here. An empty folder means the plug-in library's own folder; an
  // empty library file name means the library's default name.
  THunSpell(std::u16string Language, std::u16string DictionaryFolder,
            std::u16string LibraryFileName);
  // Closes the dictionary if one was opened; a dictionary never opened calls nothing.
  ~THunSpell();
  THunSpell(const THunSpell&) = delete;
  THunSpell& operator=(const THunSpell&) = delete;

  // Absolute, ending with a path delimiter.
  std::u16string GetDictionaryFolder() const;
  // Empty when Language is empty.
  std::u16string GetDicFileName() const;
  std::u16string GetAffFileName() const;

  // Word holds UTF-8. False when the dictionary cannot be opened. Each distinct form reaches the
  // library once per dictionary; later questions are answered from memory.
  bool Spell(std::string_view Word);
  // Form is in the dictionary's encoding (CodePage); asks the library every time. For callers
  // that keep the answers themselves.
  bool SpellEncoded(const std::string& Form);
  // Word holds UTF-8; List receives the suggestions in the library's order.
  std::int32_t Suggest(std::string_view Word, TStringArray& List);

  // Binds the library and opens the dictionary now instead of at the first question.
  void Open();
  // Binds the spelling library only; false when it cannot be bound (the dictionary then fails).
  bool BindLibrary();

  TState State() const noexcept { return FState; }
  void* Handle() const noexcept { return FHandle; }
  std::uint32_t CodePage() const noexcept { return FCodePage; }
  const std::string& EncodingName() const noexcept { return FEncodingName; }
  const std::u16string& Language() const noexcept { return FLanguage; }

 private:
  std::u16string FLibraryFileName;
  std::u16string FDictionaryFolder;
  std::u16string FLanguage;
  TState FState = TState::NotOpened;
  void* FHandle = nullptr;
  std::uint32_t FCodePage = 0;
  std::string FEncodingName;
  // Answers by the converted form: the dictionary does not change while it is open. Words met
  // again are answered by the form they came in, without converting them again.
  std::unordered_map<std::string, bool> FAnswers;
  std::unordered_map<std::string, bool> FAnswersByWord;
};

}  // namespace Norvik::Lang
