#pragma once

// The host's results on standard output: fields made safe for each format, and writes whose
// failure (a full disk, a closed pipe) is noticed and reported instead of lost.

#include <cstdio>
#include <string>
#include <string_view>

namespace KorvoHost {

// A JSON string literal; bytes that are not UTF-8 (an id or a file name can hold any bytes)
// become U+FFFD, so the document stays valid JSON.
std::string JsonString(std::string_view s);

// A field of a tab-separated result line: tabs, line breaks and carriage returns written as
// \t \n \r, so every result stays one line of three fields.
std::string TextField(std::string_view s);

class TOutput {
 public:
  explicit TOutput(std::FILE* stream) : stream_(stream) {}

  // False once any write has failed; later writes are skipped.
  bool Write(std::string_view bytes);
  bool Flush();

  bool Failed() const { return failed_; }
  // What went wrong, from the system's error.
  const std::string& Problem() const { return problem_; }

 private:
  void Fail(int error);

  std::FILE* stream_;
  bool failed_ = false;
  std::string problem_;
};

}  // namespace KorvoHost
