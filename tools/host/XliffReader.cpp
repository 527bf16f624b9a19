// XLIFF 1.2 (trans-unit) and 2.0 (unit/segment) through pugixml. Inline codes that carry native
// markup (ph, bpt, ept, it; 2.0's ph, sc, ec) contribute no text; elements that wrap text
// (g, mrk, pc, ...) contribute their text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "platform/Text.h"
#include "tools/host/HostInput.h"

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

void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
  std::u16string unit;
  if (cp >= 0x10000) {
    unit += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    unit += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    unit += static_cast<char16_t>(cp);
  }
  out += Norvik::Platform::Utf16ToUtf8(unit);
}

void CollectText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      const char* name = LocalName(child);
      if (std::strcmp(name, "cp") == 0) {
        // 2.0: a code point that XML cannot carry literally.
        unsigned long cp = std::strtoul(child.attribute("hex").value(), nullptr, 16);
        AppendUtf8(static_cast<std::uint32_t>(cp), out);
        continue;
      }
      if (!IsNativeCode(name)) {
        CollectText(child, out);
      } else {
        // A code stands between words: never glue them together.
        out += ' ';
      }
    }
  }
}

pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element && std::strcmp(LocalName(child), local) == 0) {
      return child;
    }
  }
  return {};
}

std::size_t LineOf(const std::string& text, std::ptrdiff_t offset) {
  std::size_t line = 1;
  for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
    if (text[static_cast<std::size_t>(i)] == '\n') ++line;
  }
  return line;
}

struct TWalker {
  const std::string& text;
  const std::string& path;
  std::vector<THostSegment>& read;
  std::string error;

  bool Add(const pugi::xml_node& at, const std::string& id, const pugi::xml_node& source,
           const pugi::xml_node& target, const char* state) {
    if (!target) return true;  // nothing translated yet
    std::string s, t;
    CollectText(source, s);
    CollectText(target, t);
    THostSegment seg;
    seg.Id = id;
    seg.Origin = path + "#" + id;
    seg.State = state;
    seg.File = path;
    if (!DecodeUtf8Strict(s, seg.Source) || !DecodeUtf8Strict(t, seg.Target)) {
      error = path + ":" + std::to_string(LineOf(text, at.offset_debug())) +
              ": text is not valid UTF-8";
      return false;
    }
    read.push_back(std::move(seg));
    return true;
  }

  // Units marked translate="no" (or inside a group or file so marked) are not checked.
  static bool Translatable(const pugi::xml_node& node, bool inherited) {
    const pugi::xml_attribute a = node.attribute("translate");
    if (!a) return inherited;
    return std::strcmp(a.value(), "no") != 0;
  }

  bool Walk(const pugi::xml_node& node, bool translate = true) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      const char* name = LocalName(child);
      const bool here = Translatable(child, translate);
      if (std::strcmp(name, "trans-unit") == 0) {
        if (!here) continue;
        const pugi::xml_node target = Child(child, "target");
        if (!Add(child, child.attribute("id").value(), Child(child, "source"), target,
                 target.attribute("state").value())) {
          return false;
        }
      } else if (std::strcmp(name, "unit") == 0) {
        if (!here) continue;
        const std::string unitId = child.attribute("id").value();
        int index = 0;
        for (pugi::xml_node seg : child.children()) {
          if (seg.type() != pugi::node_element || std::strcmp(LocalName(seg), "segment") != 0) {
            continue;
          }
          ++index;
          std::string id = unitId;
          if (const char* segId = seg.attribute("id").value(); *segId != 0) {
            id += "/" + std::string(segId);
          } else if (index > 1) {
            id += "/" + std::to_string(index);
          }
          if (!Add(seg, id, Child(seg, "source"), Child(seg, "target"),
                   seg.attribute("state").value())) {
            return false;
          }
        }
      } else if (!Walk(child, here)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

bool ReadXliffText(const std::string& text, const std::string& path,
                   std::vector<THostSegment>& segments, TInputError& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    error.Message =
        path + ":" + std::to_string(LineOf(text, parsed.offset)) + ": " + parsed.description();
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(LocalName(root), "xliff") != 0) {
    error.Message = path + ": not an XLIFF file (the root element is not <xliff>)";
    return false;
  }
  std::vector<THostSegment> read;
  TWalker walker{text, path, read, {}};
  if (!walker.Walk(root)) {
    error.Message = walker.error;
    return false;
  }
  segments.insert(segments.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return true;
}

bool ReadXliff(const std::string& path, std::vector<THostSegment>& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error.Message = path + ": cannot read the file";
    return false;
  }
  return ReadXliffText(text, path, segments, error);
}

}  // namespace KorvoHost
