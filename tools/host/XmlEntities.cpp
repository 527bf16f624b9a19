/*
 * Turns the references in XML text into UTF-8 in two stages. Declare walks a DOCTYPE with a small
 * cursor and fills a table of entities, so it has to run before the text that uses them is
 * decoded. Decode then copies text through and replaces each reference it meets; a declared entity
 * is decoded by recursion on first use and its value is kept for later uses. The table, the
 * running total of expanded bytes and the flag for declarations made elsewhere live in the object
 * and carry over from one call to the next.
 */
#include "tools/host/XmlEntities.h"

#include <cstdint>

#include "tools/host/TextEncoding.h"

namespace KorvoHost {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every byte from 0x80 up counts as a name character, so UTF-8 names pass without being decoded.
// The cast matters because plain char may be signed, and such bytes would then compare as
// negative.
bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A character reference at Text[i] ("&#...;"): its length, or 0 when the text there is not one.
std::size_t CharReference(std::string_view text, std::size_t i, std::uint32_t& cp) {
  // Skips "&#", which the caller has already matched. For "&#x41;" the digits start at i + 3, the
  // value is 65 and the returned length is 6. Only a lowercase x marks hex.
  std::size_t p = i + 2;
  const bool hex = p < text.size() && text[p] == 'x';
  if (hex) ++p;
  const std::size_t digits = p;
  // The largest value still multiplied is 0x10FFFF, which gives at most 0x10FFFF * 16 + 15 =
  // 0x110FFFFF, so 32 bits cannot overflow.
  std::uint32_t value = 0;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    std::uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<std::uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      d = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      d = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    // Anything past the last code point stays past it, however many digits follow.
    value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + d;
  }
  // No digits, the end of the text or a missing semicolon all mean this is not a reference, and cp
  // is left untouched. Range checks are up to the caller.
  if (p == digits || p >= text.size() || text[p] != ';') return 0;
  cp = value;
  return p + 1 - i;
}

// A name reference at Text[i] ("&name;" or "%name;"): its length, or 0.
std::size_t NameReference(std::string_view text, std::size_t i, std::string_view& name) {
  // The character at i is not examined, which lets the same code serve both '&' and '%'.
  std::size_t p = i + 1;
  if (p >= text.size() || !IsNameStart(text[p])) return 0;
  while (p < text.size() && IsNameChar(text[p])) ++p;
  if (p >= text.size() || text[p] != ';') return 0;
  name = text.substr(i + 1, p - i - 1);
  return p + 1 - i;
}

const char* Predefined(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "apos") return "'";
  if (name == "quot") return "\"";
  return nullptr;
}

// Character references of a literal entity value are replaced when it is declared; entity
// references wait until it is used.
bool ExpandCharReferences(std::string_view literal, std::string& out, std::string& problem) {
  for (std::size_t i = 0; i < literal.size(); ++i) {
    std::uint32_t cp = 0;
    // An ampersand that does not start a character reference is copied as is. A literal "&#38;lt;"
    // is therefore stored as "&lt;" and becomes "<" only when the entity is used.
    const std::size_t len = literal[i] == '&' && i + 1 < literal.size() && literal[i + 1] == '#'
                                ? CharReference(literal, i, cp)
                                : 0;
    if (len == 0) {
      out += literal[i];
      continue;
    }
    if (cp == 0) {
      problem = "NUL character (" + std::string(literal.substr(i, len)) + ") in an entity";
      return false;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      problem = "invalid character reference " + std::string(literal.substr(i, len));
      return false;
    }
    AppendUtf8(cp, out);
    // The loop's own increment adds the last step past the semicolon.
    i += len - 1;
  }
  return true;
}

// A cursor over the DOCTYPE text. p never passes s.size(), which substr in Take relies on, since
// it throws for a start beyond the end. Take, Name, Quoted and SkipPast leave p where it was when
// they fail, so alternatives can be tried in turn.
struct TScanner {
  std::string_view s;
  std::size_t p = 0;

  bool AtEnd() const { return p >= s.size(); }
  void SkipSpace() {
    while (p < s.size() && IsSpace(s[p])) ++p;
  }
  bool Take(std::string_view word) {
    if (s.substr(p, word.size()) != word) return false;
    p += word.size();
    return true;
  }
  bool Name(std::string& name) {
    if (p >= s.size() || !IsNameStart(s[p])) return false;
    const std::size_t start = p;
    while (p < s.size() && IsNameChar(s[p])) ++p;
    name = std::string(s.substr(start, p - start));
    return true;
  }
  bool Quoted(std::string& value) {
    if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) return false;
    const std::size_t close = s.find(s[p], p + 1);
    if (close == std::string_view::npos) return false;
    value = std::string(s.substr(p + 1, close - p - 1));
    p = close + 1;
    return true;
  }
  // Past the '>' that closes the current declaration, minding quoted values.
  bool SkipDeclaration() {
    while (p < s.size()) {
      const char c = s[p];
      // A '>' inside quotes does not end the declaration, so the whole quoted value is jumped
      // over.
      if (c == '"' || c == '\'') {
        const std::size_t close = s.find(c, p + 1);
        if (close == std::string_view::npos) return false;
        p = close + 1;
      } else {
        ++p;
        if (c == '>') return true;
      }
    }
    return false;
  }
  bool SkipPast(std::string_view end) {
    const std::size_t at = s.find(end, p);
    if (at == std::string_view::npos) return false;
    p = at + end.size();
    return true;
  }
};

}  // namespace

bool TXmlEntities::Declare(std::string_view doctype, std::string& problem) {
  TScanner sc{doctype};
  const std::string malformed = "malformed DOCTYPE declaration";
  std::string name;
  sc.SkipSpace();
  if (!sc.Name(name)) {
    problem = malformed;
    return false;
  }
  sc.SkipSpace();
  std::string value;
  if (sc.Take("SYSTEM")) {
    sc.SkipSpace();
    if (!sc.Quoted(value)) {
      problem = malformed;
      return false;
    }
    outsideDeclarations_ = true;
  } else if (sc.Take("PUBLIC")) {
    sc.SkipSpace();
    if (!sc.Quoted(value)) {
      problem = malformed;
      return false;
    }
    sc.SkipSpace();
    if (!sc.Quoted(value)) {
      problem = malformed;
      return false;
    }
    outsideDeclarations_ = true;
  }
  sc.SkipSpace();
  // A DOCTYPE without an internal subset ends here and is well formed.
  if (sc.AtEnd()) return true;
  if (!sc.Take("[")) {
    problem = malformed;
    return false;
  }
  for (;;) {
    sc.SkipSpace();
    if (sc.AtEnd()) {
      problem = malformed;
      return false;
    }
    if (sc.Take("]")) break;
    bool ok = true;
    // Order matters: the longer openings must be tried before the plain "<!" further down, which
    // would otherwise match them too.
    if (sc.Take("<!--")) {
      ok = sc.SkipPast("-->");
    } else if (sc.Take("<?")) {
      ok = sc.SkipPast("?>");
    } else if (sc.Take("<![")) {
      // Conditional sections belong to external subsets; nothing in one is taken in.
      ok = sc.SkipPast("]]>");
    } else if (sc.Take("<!ENTITY")) {
      sc.SkipSpace();
      // Parameter entities are parsed so that their syntax is checked, but they are not stored.
      const bool parameter = sc.Take("%");
      sc.SkipSpace();
      std::string entityName;
      ok = sc.Name(entityName);
      sc.SkipSpace();
      TEntity entity;
      if (ok && sc.Quoted(value)) {
        ok = ExpandCharReferences(value, entity.Literal, problem);
        // Returns directly to keep the specific problem text, which the check at the end of the
        // loop would replace with the general one.
        if (!ok) return false;
      } else if (ok && (sc.Take("SYSTEM") || sc.Take("PUBLIC"))) {
        entity.External = true;
      } else {
        ok = false;
      }
      ok = ok && sc.SkipDeclaration();
      // The first declaration of a name binds; the predefined five keep their meaning.
      if (ok && !parameter && Predefined(entityName) == nullptr &&
          entities_.find(entityName) == entities_.end()) {
        entities_.emplace(entityName, std::move(entity));
      }
    } else if (sc.Take("<!")) {
      ok = sc.SkipDeclaration();
    } else if (sc.s[sc.p] == '%') {
      std::string_view pe;
      const std::size_t len = NameReference(sc.s, sc.p, pe);
      ok = len != 0;
      sc.p += len;
      outsideDeclarations_ = true;
    } else {
      ok = false;
    }
    if (!ok) {
      problem = malformed;
      return false;
    }
  }
  return true;
}

void TXmlEntities::Note(const std::string& name, const std::string& text) {
  if (noted_.insert(name).second) notes_.push_back(text);
}

bool TXmlEntities::Resolve(const std::string& name, TEntity& entity, std::string& problem,
                           std::size_t depth) {
  // A finished entity is answered before the depth check, so its kept value can be used at any
  // nesting level.
  if (entity.Resolved) return true;
  // Still set from an outer call, this flag means the expansion has come back to its own start, as
  // when a refers to b and b to a.
  if (entity.Resolving) {
    problem = "entity &" + name + "; refers to itself";
    return false;
  }
  // Decode starts at depth 0 and an entity used directly in the text has depth 1, so 32 nested
  // levels pass and the 33rd fails.
  if (depth > MaxDepth) {
    problem = "entities nested more than " + std::to_string(MaxDepth) + " deep";
    return false;
  }
  // Character references are already replaced in the literal, so one declared with "&#60;" is
  // refused here, while "&#38;#60;" is stored as "&#60;" and passes.
  if (entity.Literal.find('<') != std::string::npos) {
    problem = "entity &" + name + "; holds markup, which this reader does not expand";
    return false;
  }
  entity.Resolving = true;
  // Built in a local first, so a failed expansion leaves no partial value in the entity.
  std::string value;
  const bool ok = DecodeAt(entity.Literal, value, problem, depth);
  entity.Resolving = false;
  if (!ok) return false;
  entity.Value = std::move(value);
  entity.Resolved = true;
  return true;
}

bool TXmlEntities::Decode(std::string_view text, std::string& out, std::string& problem) {
  return DecodeAt(text, out, problem, 0);
}

bool TXmlEntities::DecodeAt(std::string_view text, std::string& out, std::string& problem,
                            std::size_t depth) {
  // Everything before done has already been copied to out or replaced. On failure, out keeps what
  // was appended so far.
  std::size_t done = 0;
  for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
       amp = text.find('&', amp + 1)) {
    std::uint32_t cp = 0;
    std::string_view name;
    std::size_t len = 0;
    if (amp + 1 < text.size() && text[amp + 1] == '#') {
      len = CharReference(text, amp, cp);
    } else {
      len = NameReference(text, amp, name);
    }
    if (len == 0) continue;  // a bare ampersand stays as written
    out.append(text.substr(done, amp - done));
    done = amp + len;
    const std::string written(text.substr(amp, len));
    // A name reference has at least one character, so an empty name means a character reference.
    if (name.empty()) {
      if (cp == 0) {
        problem = "NUL character (" + written + ") in a text";
        return false;
      }
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        problem = "invalid character reference " + written;
        return false;
      }
      AppendUtf8(cp, out);
    } else if (const char* predefined = Predefined(name); predefined != nullptr) {
      out += predefined;
    } else {
      auto found = entities_.find(name);
      const std::string key(name);
      if (found == entities_.end()) {
        // An unknown name is an error only when all declarations were seen; otherwise it may be
        // declared elsewhere, and it is noted and kept.
        if (!outsideDeclarations_) {
          problem = "undeclared entity " + written;
          return false;
        }
        Note(key, "entity " + written +
                      " may be declared in an outside DTD, which is never read; left as written");
        out += written;
      } else if (found->second.External) {
        Note(key, "entity " + written +
                      " refers to an outside file, which is never read; left as written");
        out += written;
      } else {
        // The reference into the map stays valid during the recursion, because decoding adds no
        // entities.
        if (!Resolve(key, found->second, problem, depth + 1)) return false;
        // Counted at each use, nested ones included, and never reset, so the limit covers all
        // Decode calls on this object together. The check comes before the append.
        expanded_ += found->second.Value.size();
        if (expanded_ > MaxExpandedBytes) {
          problem = "entities expand to more than " +
                    std::to_string(MaxExpandedBytes / (1024 * 1024)) + " MiB of text";
          return false;
        }
        out += found->second.Value;
      }
    }
    // The next search starts at done, so replacement text is not scanned again: "&amp;lt;" yields
    // "&lt;", not "<".
    amp = done - 1;
  }
  out.append(text.substr(done));
  return true;
}

}  // namespace KorvoHost
