#pragma once

// The job's settings: the working mode and the six exclusion options. They travel together as
// one 16-bit value (low byte the working mode, high byte the options) from the settings file
// through the job to the review dialog and back.

#include <cstdint>

// The exclusion options: bit i set excludes what option i names from the check.
using TExclusionOptions = std::uint8_t;

namespace ExclusionOption {
constexpr TExclusionOptions WordsWithNumbers = 1;
constexpr TExclusionOptions MixedCaseInSource = 2;
constexpr TExclusionOptions SourceEqualsTarget = 4;
constexpr TExclusionOptions Uppercase = 8;
constexpr TExclusionOptions UppercaseInSource = 16;
constexpr TExclusionOptions Abbreviations = 32;
// Words with numbers, mixed case in source, segments with source = target.
constexpr TExclusionOptions Defaults = WordsWithNumbers | MixedCaseInSource | SourceEqualsTarget;
constexpr TExclusionOptions All = 63;
}  // namespace ExclusionOption

// What the review dialog's right-hand list holds. A stored byte other than these two is kept as
// it is; the review dialog reads anything but 0 as misspellings.
enum TWorkingMode : std::uint8_t {
  wmFalseAlarms = 0,   // words not to report, remembered as discarded words
  wmMisspellings = 1,  // the confirmed misspellings, the words to report
};
constexpr TWorkingMode DefaultWorkingMode = wmMisspellings;

class TSettings {
 public:
  // The defaults: misspellings, options 7.
  constexpr TSettings() noexcept = default;
  constexpr TSettings(std::uint8_t Mode, TExclusionOptions Options) noexcept
      : Value_(Pack(Mode, Options)) {}
  // From and to the 16-bit form the job, the review and the host's tests share.
  constexpr TSettings(std::uint16_t Packed) noexcept : Value_(Packed) {}
  constexpr operator std::uint16_t() const noexcept { return Value_; }

  constexpr std::uint8_t WorkingMode() const noexcept {
    return static_cast<std::uint8_t>(Value_ & 0xFF);
  }
  constexpr TExclusionOptions Options() const noexcept {
    return static_cast<TExclusionOptions>(Value_ >> 8);
  }
  constexpr void SetWorkingMode(std::uint8_t Mode) noexcept { Value_ = Pack(Mode, Options()); }
  constexpr void SetOptions(TExclusionOptions Options) noexcept {
    Value_ = Pack(WorkingMode(), Options);
  }

 private:
  static constexpr std::uint16_t Pack(std::uint8_t Mode, TExclusionOptions Options) noexcept {
    return static_cast<std::uint16_t>(Mode | Options << 8);
  }
  std::uint16_t Value_ = Pack(DefaultWorkingMode, ExclusionOption::Defaults);
};

static_assert(TSettings() == 0x0701);
