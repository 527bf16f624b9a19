#pragma once

// References in XML text: character references, the five predefined entities and the internal
// entities a document declares in its DOCTYPE. External entities are never read (no file or
// network access); their references stay as written. Expansion is bounded in depth and size, so
// a document of nested entities cannot make a few bytes into gigabytes.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace KorvoHost {

class TXmlEntities {
 public:
  static constexpr std::size_t MaxDepth = 32;
  static constexpr std::size_t MaxExpandedBytes = 16 * 1024 * 1024;

  // Takes in the declarations of a DOCTYPE (the text between "<!DOCTYPE" and its closing '>');
  // false with Problem when they are malformed.
  bool Declare(std::string_view doctype, std::string& problem);

  // Appends Text to Out with every reference resolved; false with Problem on a NUL or invalid
  // character, an undeclared or self-referring entity, or an expansion beyond the limits.
  bool Decode(std::string_view text, std::string& out, std::string& problem);

  // Notes about references left as written, once per entity.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  struct TEntity {
    std::string Literal;
    bool External = false;
    bool Resolving = false;
    bool Resolved = false;
    std::string Value;
  };

  bool DecodeAt(std::string_view text, std::string& out, std::string& problem, std::size_t depth);
  bool Resolve(const std::string& name, TEntity& entity, std::string& problem, std::size_t depth);
  void Note(const std::string& name, const std::string& text);

  std::map<std::string, TEntity, std::less<>> entities_;
  // An external DTD or a parameter entity may declare entities this reader never sees.
  bool outsideDeclarations_ = false;
  std::size_t expanded_ = 0;
  std::vector<std::string> notes_;
  std::set<std::string, std::less<>> noted_;
};

}  // namespace KorvoHost
