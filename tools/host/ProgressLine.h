#pragma once

// The host's progress line on a terminal while it hands the segments over. The check run's
// progress comes from the plug-in (its progress view); this line makes way for it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace KorvoHost {

class TProgressLine {
 public:
  // Nothing is ever printed unless Show (standard error is a terminal and the user wants it).
  TProgressLine(bool show, std::size_t total);
  ~TProgressLine();

  void Sent(std::size_t count);
  // The segments are in: the line makes way for the plug-in's.
  void Checking();
  void Done();

  // "sending segment 500 of 1000 (50%), 3 s left" from a count, a total and the seconds so far.
  static std::string Describe(std::size_t count, std::size_t total, double seconds);

 private:
  void Print(const std::string& line);

  bool show_;
  bool shown_ = false;
  std::size_t total_;
  std::uint32_t start_;
  std::uint32_t next_;
};

}  // namespace KorvoHost
