/*
 * Finds a project's TOML settings file and turns it into TCheckSettings. FindProjectFile climbs
 * from a folder to the nearest file, ReadProjectFile loads the bytes, and ReadProjectText parses
 * them and handles each key in turn. Errors are passed back as text that starts with the path and,
 * where known, the line.
 */
#include "tools/host/ProjectFile.h"

#include <filesystem>

// Has to stand before the include: it makes toml::parse return a result to be tested instead of
// throwing.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace KorvoHost {
namespace {

namespace fs = std::filesystem;

std::string Where(const std::string& path, const toml::node& node) {
  const toml::source_region& r = node.source();
  return r.begin.line > 0 ? path + ":" + std::to_string(r.begin.line) : path;
}

// A string or an array of strings, as one comma-separated list.
bool StringList(const std::string& path, const std::string& key, const toml::node& node,
                std::vector<std::string>& out, std::string& error) {
  if (const auto* s = node.as_string()) {
    out.push_back(s->get());
    return true;
  }
  if (const auto* a = node.as_array()) {
    for (const toml::node& item : *a) {
      const auto* s = item.as_string();
      if (s == nullptr) {
        error = Where(path, item) + ": " + key + " holds a value that is not a string";
        return false;
      }
      out.push_back(s->get());
    }
    return true;
  }
  error = Where(path, node) + ": " + key + " must be a string or an array of strings";
  return false;
}

// A list and a comma-separated string end up alike for the list parsers: the items a and b become
// "a,b", and a single "a,b" stays as it is.
std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ",") + p;
  return s;
}

}  // namespace

std::optional<std::string> FindProjectFile(const std::string& folder) {
  std::error_code ec;
  // A relative folder has too few parents to climb through, so it is made absolute first.
  fs::path dir = fs::absolute(PathFromUtf8(folder), ec);
  if (ec) return std::nullopt;
  for (;;) {
    const fs::path candidate = dir / ProjectFileName;
    if (fs::is_regular_file(candidate, ec)) return Utf8FromPath(candidate);
    // The root is its own parent, which ends the climb.
    if (!dir.has_parent_path() || dir.parent_path() == dir) return std::nullopt;
    dir = dir.parent_path();
  }
}

// Fills a fresh TCheckSettings and assigns it at the end, so an error leaves the caller's settings
// as they were, while success replaces all of them, keys absent from the file included.
bool ReadProjectText(const std::string& text, const std::string& path, TCheckSettings& settings,
                     std::string& error) {
  toml::parse_result parsed = toml::parse(std::string_view(text), std::string_view(path));
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    error =
        path + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return false;
  }
  const toml::table& table = parsed.table();
  const fs::path base = PathFromUtf8(path).parent_path();
  TCheckSettings read;
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    if (name == "exclude") {
      std::vector<std::string> names;
      if (!StringList(path, name, node, names, error)) return false;
      std::uint8_t bits = 0;
      if (!ParseExclusionList(Joined(names), bits, error)) {
        error = Where(path, node) + ": " + error;
        return false;
      }
      read.Exclusions = bits;
    } else if (name == "words") {
      std::vector<std::string> files;
      if (!StringList(path, name, node, files, error)) return false;
      for (const std::string& f : files) {
        const fs::path p = PathFromUtf8(f);
        // Relative names count from the project file's folder, not the working directory. A plain
        // string is one file name here and is not split at commas.
        read.WordFiles.push_back(p.is_absolute() ? f : Utf8FromPath(base / p));
      }
    } else if (name == "fuzzy") {
      const auto* b = node.as_boolean();
      if (b == nullptr) {
        error = Where(path, node) + ": fuzzy must be true or false";
        return false;
      }
      read.Fuzzy = b->get();
    } else if (name == "accelerator") {
      const auto* s = node.as_string();
      const std::string v = s != nullptr ? s->get() : std::string();
      THostOptions o;
      std::string ignored;
      // Borrows the command line's parser so that both places accept the same characters; o is
      // thrown away but for the accelerator, and the parser's own message is replaced.
      if (s == nullptr || !ParseCommandLine({"--accelerator=" + v}, o, ignored)) {
        error = Where(path, node) + ": accelerator must be one punctuation character";
        return false;
      }
      read.Accelerator = o.Settings.Accelerator;
    } else if (name == "placeholders") {
      std::vector<std::string> kinds;
      if (!StringList(path, name, node, kinds, error)) return false;
      std::uint8_t bits = 0;
      if (!ParsePlaceholderList(Joined(kinds), bits, error)) {
        error = Where(path, node) + ": " + error;
        return false;
      }
      read.Placeholders = bits;
    } else if (name == "suggest") {
      if (const auto* b = node.as_boolean()) {
        // true means 5 suggestions, and false leaves the default of TCheckSettings. A number must
        // lie from 1 to 100, so 0 is an error and not another way to say false.
        if (b->get()) read.Suggestions = 5;
      } else if (const auto* n = node.as_integer();
                 n != nullptr && n->get() >= 1 && n->get() <= 100) {
        read.Suggestions = static_cast<int>(n->get());
      } else {
        error = Where(path, node) + ": suggest must be true, false or a number from 1 to 100";
        return false;
      }
    } else {
      error = Where(path, node) + ": unknown setting '" + name +
              "' (known: exclude, words, fuzzy, accelerator, placeholders, suggest)";
      return false;
    }
  }
  settings = read;
  return true;
}

bool ReadProjectFile(const std::string& path, TCheckSettings& settings, std::string& error) {
  std::string text;
  TInputError e;
  if (!ReadWholeFile(path, text, e)) {
    error = path + ": cannot read the project file (" + e.Message + ")";
    return false;
  }
  return ReadProjectText(text, path, settings, error);
}

}  // namespace KorvoHost
