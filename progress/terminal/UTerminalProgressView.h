#pragma once

// The progress dialog's view in builds without a window system: one line on standard error while
// the check run goes through the segments, with the share done and the time left. Nothing is
// written when standard error is not a terminal.

#include <cstdint>
#include <memory>
#include <string>

#include "progress/UProgressDialog.h"

// Null when standard error is not a terminal.
std::unique_ptr<IProgressView> CreateTerminalProgressView(TProgressDialog& Dialog);

// The line for Checked of Total segments, when Done of them took Elapsed milliseconds.
std::string TerminalProgressLine(std::int32_t Checked, std::int32_t Total, std::int32_t Done,
                                 std::uint32_t Elapsed);
