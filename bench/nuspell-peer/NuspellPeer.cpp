// The libnuspell peer of the job benchmark: like `hunspell -d sl_SI -l`, it reads UTF-8 lines
// from standard input, cuts them into words (runs of letters) and prints every word the
// dictionary does not know, one a line. Spelling only; benchmark use only, never shipped.
//
// usage: nuspell-peer [AFF]   (default: /usr/share/hunspell/sl_SI.aff)

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <nuspell/dictionary.hxx>
#include <string>

int main(int argc, char** argv) {
  const std::string aff = argc > 1 ? argv[1] : "/usr/share/hunspell/sl_SI.aff";
  nuspell::Dictionary dictionary;
  try {
    dictionary.load_aff_dic(aff);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nuspell-peer: %s: %s\n", aff.c_str(), e.what());
    return 2;
  }
  std::ios::sync_with_stdio(false);
  std::string line, out;
  while (std::getline(std::cin, line)) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto length = static_cast<std::int32_t>(line.size());
    std::int32_t i = 0, wordStart = -1;
    while (i <= length) {
      const std::int32_t at = i;
      UChar32 c = -1;
      if (i < length)
        U8_NEXT(s, i, length, c);
      else
        ++i;
      const bool letter = c >= 0 && u_isalpha(c);
      if (letter && wordStart < 0) wordStart = at;
      if (!letter && wordStart >= 0) {
        const std::string_view word(line.data() + wordStart,
                                    static_cast<std::size_t>(at - wordStart));
        if (!dictionary.spell(word)) {
          out.append(word);
          out += '\n';
        }
        wordStart = -1;
      }
    }
    if (out.size() > 65536) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
