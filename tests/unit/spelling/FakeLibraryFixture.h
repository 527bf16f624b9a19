#pragma once

// Test fixtures that bind the stand-in spelling library (once per process) and clear its record
// and a fresh dictionary folder for every test.

#include <gtest/gtest.h>

#include <memory>

#include "spelling/UHunSpellLib.h"
#include "tests/unit/spelling/SpellingTestSupport.h"

namespace SpellingTest {

inline std::u16string FakePath() { return ProgramFolder() + KORVO_FAKE_HUNSPELL; }

template <typename TBase>
class TFakeLibraryBase : public TBase {
 protected:
  void SetUp() override {
    record = std::make_unique<TFakeRecord>(FakePath());
    ASSERT_TRUE(LoadHunspellLibrary(FakePath()));
    record->Clear();
  }

  TTempFolder folder;
  std::unique_ptr<TFakeRecord> record;
};

using FakeLibraryTest = TFakeLibraryBase<testing::Test>;
template <typename T>
using FakeLibraryTestWithParam = TFakeLibraryBase<testing::TestWithParam<T>>;

}  // namespace SpellingTest
