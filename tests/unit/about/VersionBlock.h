#pragma once

// Builds version resource blocks byte by byte, laid out as resource compilers lay them out.

#include <cstdint>
#include <string>
#include <vector>

namespace VersionBlock {

struct TNode {
  std::u16string Key;
  std::vector<std::uint8_t> Value;  // raw bytes
  std::uint16_t ValueLength = 0;    // as stored: units for text, bytes for binary
  bool Text = false;
  std::vector<TNode> Children;
};

inline void Pad4(std::vector<std::uint8_t>& Out) {
  while (Out.size() % 4 != 0) Out.push_back(0);
}

inline void PutU16(std::vector<std::uint8_t>& Out, std::size_t At, std::uint16_t V) {
  Out[At] = static_cast<std::uint8_t>(V & 0xFF);
  Out[At + 1] = static_cast<std::uint8_t>(V >> 8);
}

// Appends the node at a 4-byte boundary of Out.
inline void Write(std::vector<std::uint8_t>& Out, const TNode& Node) {
  Pad4(Out);
  const std::size_t Start = Out.size();
  Out.resize(Start + 6);
  for (char16_t C : Node.Key) {
    Out.push_back(static_cast<std::uint8_t>(C & 0xFF));
    Out.push_back(static_cast<std::uint8_t>(C >> 8));
  }
  Out.push_back(0);
  Out.push_back(0);
  if (!Node.Value.empty()) {
    Pad4(Out);
    Out.insert(Out.end(), Node.Value.begin(), Node.Value.end());
  }
  for (const TNode& Child : Node.Children) Write(Out, Child);
  PutU16(Out, Start, static_cast<std::uint16_t>(Out.size() - Start));
  PutU16(Out, Start + 2, Node.ValueLength);
  PutU16(Out, Start + 4, Node.Text ? 1 : 0);
}

inline TNode String(std::u16string Key, const std::u16string& Value) {
  TNode Node{std::move(Key), {}, static_cast<std::uint16_t>(Value.size() + 1), true, {}};
  for (char16_t C : Value + u'\0') {
    Node.Value.push_back(static_cast<std::uint8_t>(C & 0xFF));
    Node.Value.push_back(static_cast<std::uint8_t>(C >> 8));
  }
  return Node;
}

inline TNode Table(std::u16string Key, std::vector<TNode> Strings) {
  return TNode{std::move(Key), {}, 0, true, std::move(Strings)};
}

inline TNode StringFileInfo(std::vector<TNode> Tables) {
  return TNode{u"StringFileInfo", {}, 0, true, std::move(Tables)};
}

// VarFileInfo with a Translation value of (language, code page) pairs.
inline TNode VarFileInfo(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& Pairs) {
  TNode Var{u"Translation", {}, static_cast<std::uint16_t>(4 * Pairs.size()), false, {}};
  for (auto [Language, CodePage] : Pairs) {
    Var.Value.push_back(static_cast<std::uint8_t>(Language & 0xFF));
    Var.Value.push_back(static_cast<std::uint8_t>(Language >> 8));
    Var.Value.push_back(static_cast<std::uint8_t>(CodePage & 0xFF));
    Var.Value.push_back(static_cast<std::uint8_t>(CodePage >> 8));
  }
  return TNode{u"VarFileInfo", {}, 0, true, {Var}};
}

// The root with a fixed block of RootBytes bytes (52 for a proper one) whose 32-bit words are
// 0xFEEF04BD, 0x00010000, then Words.
inline std::vector<std::uint8_t> Root(std::vector<TNode> Children, std::vector<std::uint32_t> Words,
                                      std::size_t RootBytes = 52) {
  TNode Root{
      u"VS_VERSION_INFO", {}, static_cast<std::uint16_t>(RootBytes), false, std::move(Children)};
  Words.insert(Words.begin(), {0xFEEF04BDu, 0x00010000u});
  Words.resize(13, 0);
  for (std::uint32_t W : Words) {
    for (int Shift = 0; Shift < 32; Shift += 8) {
      Root.Value.push_back(static_cast<std::uint8_t>(W >> Shift));
    }
  }
  Root.Value.resize(RootBytes, 0);
  std::vector<std::uint8_t> Out;
  Write(Out, Root);
  return Out;
}

}  // namespace VersionBlock
