/*
 * Finds which files hold results, reads those files again and takes single segment texts back out
 * of them. TFilesReadAgain::ReadAll fills the map of file texts on its own thread, and
 * TextsReadAgain then looks segments up in that map, so Wait has to come between the two.
 */
#include "tools/host/SegmentFacts.h"

namespace KorvoHost {

bool TextsReadAgain(const std::map<std::string, std::optional<TFileText>>& files, THostSegment& s,
                    std::string_view id, bool withSource) {
  const auto it = files.find(s.File);
  // A file that could not be read has an entry without a value, and counts like one that was not
  // asked for.
  if (it == files.end() || !it->second) return false;
  const TFileText& file = *it->second;
  // The buffers stay with the thread, so repeated calls reuse their memory.
  thread_local std::string source, target;
  if (!ReadTsvLineTexts(file.Text(), file.LineStart(s.Line), s.Line, id, source, target)) {
    return false;
  }
  if (withSource) Utf8ToUtf16Into(source, s.Source);
  Utf8ToUtf16Into(target, s.Target);
  return true;
}

std::vector<std::string> FilesWithResults(
    const TSegmentFacts& facts,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& results) {
  // The extra place at the end takes segments without a file, for which FileIndexOf returns
  // Files.size().
  std::vector<bool> marked(facts.Files.size() + 1, false);
  for (const auto& [key, segment] : results) marked[facts.FileIndexOf(segment)] = true;
  std::vector<std::string> names;
  for (std::size_t k = 0; k < facts.Files.size(); ++k) {
    const std::string& name = facts.Files[k].second;
    if (marked[k] && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  return names;
}

void TFilesReadAgain::ReadAll() noexcept {
  try {
    for (const std::string& name : names_) {
      // The entry is made before reading, so a failed read leaves it empty and a repeated name is
      // not read twice.
      auto [it, fresh] = texts_.try_emplace(name);
      if (!fresh) continue;
      if (const auto kept = facts_.ReadOnce.find(name); kept != facts_.ReadOnce.end()) {
        // Moves the kept text out of facts_, so it can be taken only once.
        it->second.emplace(std::move(kept->second.first), kept->second.second);
      } else if (const std::optional<TFormat> format =
                     forced_ ? forced_ : FormatFromExtension(name)) {
        std::string text;
        TInputError ignored;
        if (ReadWholeFile(name, text, ignored, TNulBytes::AllowedInWideText)) {
          it->second.emplace(std::move(text), *format);
        }
      }
    }
  } catch (...) {
    // An exception leaving a thread's function would end the program; it is kept here for Wait to
    // throw again.
    failure_ = std::current_exception();
  }
}

}  // namespace KorvoHost
