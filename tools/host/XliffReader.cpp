// XLIFF 1.2 (trans-unit) and 2.0 (unit/segment) through pugixml. Inline codes that carry native
// markup (ph, bpt, ept, it; 2.0's ph, sc, ec) contribute no text; elements that wrap text
// (g, mrk, pc, ...) contribute their text.
//
// The document is turned into UTF-8 first (UTF-16 and declared 8-bit encodings are read), then
// parsed without pugixml's own reference handling: references are resolved here, with the
// document's internal entities and within limits. The tree is walked without recursion, so no
// depth of nesting can exhaust the stack.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "tools/host/HostInput.h"
#include "tools/host/TextEncoding.h"
#include "tools/host/XmlEntities.h"

namespace KorvoHost {
namespace {

bool IsNativeCode(const char* name) {
  static const char* const codes[] = {"ph", "bpt", "ept", "it", "sc", "ec",
                                      "sm", "em",  "x",   "bx", "ex"};
  for (const char* c : codes) {
    if (std::strcmp(name, c) == 0) return true;
  }
  return false;
}

// Local name without a namespace prefix.
const char* LocalName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

bool IsElement(const pugi::xml_node& node, const char* local) {
  return node.type() == pugi::node_element && std::strcmp(LocalName(node), local) == 0;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child : node.children()) {
    if (IsElement(child, local)) return child;
  }
  return {};
}

// The next node in document order after Node, not entering Node's children, never leaving Top.
pugi::xml_node NextAfter(pugi::xml_node node, const pugi::xml_node& top) {
  while (node != top && !node.next_sibling()) node = node.parent();
  return node == top ? pugi::xml_node() : node.next_sibling();
}

// No translation file nests elements anywhere near this deep; a document that does is hostile.
constexpr std::size_t MaxNesting = 1000;

// The first element nested deeper than MaxNesting, or a null node.
pugi::xml_node TooDeep(const pugi::xml_node& top) {
  std::size_t depth = 0;
  for (pugi::xml_node node = top.first_child(); node;) {
    if (node.type() == pugi::node_element && node.first_child()) {
      if (++depth > MaxNesting) return node;
      node = node.first_child();
      continue;
    }
    while (node != top && !node.next_sibling()) {
      node = node.parent();
      if (node != top) --depth;
    }
    node = node == top ? pugi::xml_node() : node.next_sibling();
  }
  return {};
}

// Line numbers of ascending offsets, counted once through the text.
struct TLineCounter {
  const std::string& text;
  std::size_t offset = 0;
  std::size_t line = 1;

  std::size_t LineAt(std::ptrdiff_t at) {
    const std::size_t target = at < 0 ? 0 : std::min(static_cast<std::size_t>(at), text.size());
    if (target < offset) {
      offset = 0;
      line = 1;
    }
    for (; offset < target; ++offset) {
      if (text[offset] == '\n') ++line;
    }
    return line;
  }
};

struct TWalker {
  const std::string& path;
  TLineCounter lines;
  TXmlEntities entities;
  std::vector<THostSegment> read;
  std::string error;

  bool Fail(const pugi::xml_node& at, const std::string& problem) {
    error = path + ":" + std::to_string(lines.LineAt(at.offset_debug())) + ": " + problem;
    return false;
  }

  bool Attribute(const pugi::xml_node& node, const char* name, std::string& value) {
    value.clear();
    std::string problem;
    if (!entities.Decode(node.attribute(name).value(), value, problem)) return Fail(node, problem);
    return true;
  }

  bool CollectText(const pugi::xml_node& top, std::string& out) {
    std::string problem;
    for (pugi::xml_node node = top.first_child(); node;) {
      bool enter = false;
      if (node.type() == pugi::node_pcdata) {
        if (!entities.Decode(node.value(), out, problem)) return Fail(node, problem);
      } else if (node.type() == pugi::node_cdata) {
        out += node.value();
      } else if (node.type() == pugi::node_element) {
        const char* name = LocalName(node);
        if (std::strcmp(name, "cp") == 0) {
          // 2.0: a code point that XML cannot carry literally.
          std::string hex;
          if (!Attribute(node, "hex", hex)) return false;
          const bool digits = !hex.empty() && hex.size() <= 8 &&
                              hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
          const unsigned long cp = digits ? std::strtoul(hex.c_str(), nullptr, 16) : 0;
          if (!digits || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return Fail(node, "invalid code point <cp hex=\"" + hex + "\"/>");
          }
          if (cp == 0) return Fail(node, "NUL character (<cp hex=\"" + hex + "\"/>) in a text");
          std::string ref = "&#x" + hex + ";";
          if (!entities.Decode(ref, out, problem)) return Fail(node, problem);
        } else {
          enter = !IsNativeCode(name);
          // A code stands between words: never glue them together.
          if (!enter) out += ' ';
        }
      }
      node = enter && node.first_child() ? node.first_child() : NextAfter(node, top);
    }
    return true;
  }

  bool Add(const pugi::xml_node& at, const std::string& id, const pugi::xml_node& source,
           const pugi::xml_node& target, const pugi::xml_node& stateOf) {
    if (!target) return true;  // nothing translated yet
    std::string s, t;
    if (!CollectText(source, s) || !CollectText(target, t)) return false;
    THostSegment seg;
    seg.Id = id;
    seg.Origin = path + "#" + id;
    seg.Line = lines.LineAt(target.offset_debug());
    seg.File = path;
    if (!Attribute(stateOf, "state", seg.State)) return false;
    if (!DecodeUtf8Strict(s, seg.Source) || !DecodeUtf8Strict(t, seg.Target)) {
      return Fail(at, "text is not valid UTF-8");
    }
    read.push_back(std::move(seg));
    return true;
  }

  // Units marked translate="no", or inside a group or file so marked, are not checked.
  static bool Translatable(pugi::xml_node node) {
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
      if (const pugi::xml_attribute a = node.attribute("translate")) {
        return std::strcmp(a.value(), "no") != 0;
      }
    }
    return true;
  }

  bool Unit(const pugi::xml_node& unit) {
    if (!Translatable(unit)) return true;
    std::string unitId;
    if (!Attribute(unit, "id", unitId)) return false;
    int index = 0;
    for (pugi::xml_node seg : unit.children()) {
      if (!IsElement(seg, "segment")) continue;
      ++index;
      std::string id = unitId, segId;
      if (!Attribute(seg, "id", segId)) return false;
      if (!segId.empty()) {
        id += "/" + segId;
      } else if (index > 1) {
        id += "/" + std::to_string(index);
      }
      if (!Add(seg, id, Child(seg, "source"), Child(seg, "target"), seg)) return false;
    }
    return true;
  }

  bool Walk(const pugi::xml_node& root) {
    for (pugi::xml_node node = root.first_child(); node;) {
      bool enter = false;
      if (IsElement(node, "trans-unit")) {
        std::string id;
        const pugi::xml_node target = Child(node, "target");
        if (Translatable(node) &&
            (!Attribute(node, "id", id) || !Add(node, id, Child(node, "source"), target, target))) {
          return false;
        }
      } else if (IsElement(node, "unit")) {
        if (!Unit(node)) return false;
      } else {
        enter = node.type() == pugi::node_element;
      }
      node = enter && node.first_child() ? node.first_child() : NextAfter(node, root);
    }
    return true;
  }
};

}  // namespace

bool ReadXliffText(const std::string& bytes, const std::string& path,
                   std::vector<THostSegment>& segments, TInputError& error) {
  std::string text, problem;
  if (!XmlToUtf8(bytes, text, problem)) {
    error.Message = path + ": " + problem;
    return false;
  }
  if (const std::size_t nulLine = LineOfNul(text); nulLine != 0) {
    error.Message = path + ":" + std::to_string(nulLine) + ": NUL character in the file";
    return false;
  }
  pugi::xml_document doc;
  // Blank text between inline elements is text too ("<g>Odprite</g> <g>datoteko</g>").
  const unsigned options =
      (pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata) & ~pugi::parse_escapes;
  pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  TWalker walker{path, TLineCounter{text}, {}, {}, {}};
  if (!parsed) {
    error.Message = path + ":" + std::to_string(walker.lines.LineAt(parsed.offset)) + ": " +
                    parsed.description();
    return false;
  }
  if (pugi::xml_node deep = TooDeep(doc); deep) {
    error.Message = path + ":" + std::to_string(walker.lines.LineAt(deep.offset_debug())) +
                    ": elements nested more than " + std::to_string(MaxNesting) + " levels deep";
    return false;
  }
  for (pugi::xml_node node : doc.children()) {
    if (node.type() == pugi::node_doctype && !walker.entities.Declare(node.value(), problem)) {
      error.Message =
          path + ":" + std::to_string(walker.lines.LineAt(node.offset_debug())) + ": " + problem;
      return false;
    }
  }
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(LocalName(root), "xliff") != 0) {
    error.Message = path + ": not an XLIFF file (the root element is not <xliff>)";
    return false;
  }
  if (!walker.Walk(root)) {
    error.Message = walker.error;
    return false;
  }
  for (const std::string& note : walker.entities.Notes()) {
    error.Warnings.push_back(path + ": " + note);
  }
  segments.insert(segments.end(), std::make_move_iterator(walker.read.begin()),
                  std::make_move_iterator(walker.read.end()));
  return true;
}

bool ReadXliff(const std::string& path, std::vector<THostSegment>& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error, TNulBytes::AllowedInWideText)) return false;
  return ReadXliffText(text, path, segments, error);
}

}  // namespace KorvoHost
