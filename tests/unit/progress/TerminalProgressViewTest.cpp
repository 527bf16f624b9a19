// The progress line of builds without a window system.

#include <gtest/gtest.h>
#include <unistd.h>

#include "progress/terminal/UTerminalProgressView.h"

TEST(TerminalProgressLine, ShareCheckedAndTimeLeft) {
  struct Case {
    std::int32_t checked, total, done;
    std::uint32_t elapsed;
    const char* line;
  } cases[] = {
      {0, 0, 0, 0, "checking: 0% (0 of 0 segments)"},
      {250000, 1000000, 0, 0, "checking: 25% (250,000 of 1,000,000 segments)"},
      // 100,000 segments in 2 s since the line first showed: 600,000 more take 12 s.
      {400000, 1000000, 100000, 2000, "checking: 40% (400,000 of 1,000,000 segments), 12 s left"},
      {1000000, 1000000, 900000, 9000, "checking: 100% (1,000,000 of 1,000,000 segments)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalProgressLine(c.checked, c.total, c.done, c.elapsed), c.line);
  }
}

TEST(TerminalProgressView, NothingWhenStandardErrorIsNoTerminal) {
  if (isatty(STDERR_FILENO) != 0) GTEST_SKIP() << "standard error is a terminal here";
  TProgressDialog dialog;
  EXPECT_EQ(CreateTerminalProgressView(dialog), nullptr);
}
