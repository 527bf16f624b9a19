/*
 * Searches a version resource, held as one block of bytes, for its text values and fixed version
 * numbers. The block is a tree of nodes: QueryVersionValue starts at the root and goes down one
 * path component at a time, while ReadNode checks each node's header, key and value against its
 * bounds. ParseVersionStrings and ParseFixedFileInfo copy what is found into structures of their
 * own, so the block can be dropped afterwards. GetVersionStrings and GetFixedFileInfo load the
 * block of a file first, and ModuleVersionStrings keeps the strings of the library's own file.
 */
#include "about/UVersionInfo.h"

#include <algorithm>
#include <memory>

#include "platform/System.h"

namespace Norvik::Common {

namespace {

// One node of a version block: wLength, wValueLength, wType, the key, then the value and the
// children, each at a 4-byte boundary of the block.
struct TNode {
  std::size_t Start = 0;
  std::size_t End = 0;  // Start + wLength, within the parent
  std::size_t ValueLength = 0;
  bool Text = false;
  std::u16string_view Key;
  std::size_t ValueStart = 0;
  std::size_t ChildrenStart = 0;
};

constexpr std::size_t Align4(std::size_t Offset) noexcept { return (Offset + 3) & ~std::size_t{3}; }

// Reads little-endian order on every host. There is no bounds check here, so the caller must have
// made sure that Offset + 1 lies inside the block.
std::uint16_t ReadU16(std::span<const std::uint8_t> Block, std::size_t Offset) noexcept {
  return static_cast<std::uint16_t>(Block[Offset] | (Block[Offset + 1] << 8));
}

// The key is kept as a view of units copied out of the block; the block need not be aligned.
std::optional<TNode> ReadNode(std::span<const std::uint8_t> Block, std::size_t Start,
                              std::size_t Limit, std::u16string& KeyStorage) {
  if (Start + 6 > Limit) return std::nullopt;
  TNode Node;
  Node.Start = Start;
  const std::size_t Length = ReadU16(Block, Start);
  // A length below the 6-byte header is refused, which also guarantees that a search stepping on
  // from End moves forward. For a child, Limit is the parent's end, so it cannot reach past its
  // parent.
  if (Length < 6 || Start + Length > Limit) return std::nullopt;
  Node.End = Start + Length;
  Node.ValueLength = ReadU16(Block, Start + 2);
  Node.Text = ReadU16(Block, Start + 4) == 1;
  KeyStorage.clear();
  std::size_t Offset = Start + 6;
  for (;;) {
    if (Offset + 2 > Node.End) return std::nullopt;
    const char16_t Unit = ReadU16(Block, Offset);
    Offset += 2;
    if (Unit == 0) break;
    KeyStorage += Unit;
  }
  // The view points into the caller's string and holds only until that string is changed or
  // destroyed.
  Node.Key = KeyStorage;
  Node.ValueStart = Align4(Offset);
  // Text lengths count UTF-16 units, so 5 units take 10 bytes. The start is compared with End
  // first because the unsigned subtraction after it would otherwise wrap around.
  const std::size_t ValueBytes = Node.Text ? Node.ValueLength * 2 : Node.ValueLength;
  if (Node.ValueStart > Node.End || ValueBytes > Node.End - Node.ValueStart) {
    return std::nullopt;
  }
  Node.ChildrenStart = Align4(Node.ValueStart + ValueBytes);
  return Node;
}

char16_t AsciiUpper(char16_t C) noexcept {
  return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - u'a' + u'A') : C;
}

bool SameKey(std::u16string_view A, std::u16string_view B) noexcept {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (AsciiUpper(A[i]) != AsciiUpper(B[i])) return false;
  }
  return true;
}

std::u16string Hex4(std::uint16_t Value) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  std::u16string Text(4, u'0');
  // Fills from the right, one hex digit a round, and so keeps leading zeros: 0x0409 gives "0409".
  for (int i = 3; i >= 0; --i) {
    Text[static_cast<std::size_t>(i)] = Digits[Value & 0xF];
    Value = static_cast<std::uint16_t>(Value >> 4);
  }
  return Text;
}

// A text value up to its terminating NUL.
std::u16string TextOf(const TVersionValue& Value) {
  std::u16string Text;
  // Length counts units for text but bytes for binary values. The smaller figure keeps the index 2
  // * i + 1 inside Bytes: a binary value of 8 bytes is read as 4 units, not 8.
  const std::size_t Units = std::min(Value.Length, Value.Bytes.size() / 2);
  for (std::size_t i = 0; i < Units; ++i) {
    const auto Unit = static_cast<char16_t>(Value.Bytes[2 * i] | (Value.Bytes[2 * i + 1] << 8));
    if (Unit == 0) break;
    Text += Unit;
  }
  return Text;
}

}  // namespace

std::optional<TVersionValue> QueryVersionValue(std::span<const std::uint8_t> Block,
                                               std::u16string_view SubBlock) {
  std::u16string KeyStorage;
  std::optional<TNode> Node = ReadNode(Block, 0, Block.size(), KeyStorage);
  if (!Node) return std::nullopt;
  std::size_t Pos = 0;
  // Delimiters are skipped, so the path "\" has no component to look for and yields the root node
  // itself.
  while (Pos < SubBlock.size()) {
    if (SubBlock[Pos] == u'\\') {
      ++Pos;
      continue;
    }
    const std::size_t Next = std::min(SubBlock.find(u'\\', Pos), SubBlock.size());
    const std::u16string_view Wanted = SubBlock.substr(Pos, Next - Pos);
    Pos = Next;
    std::optional<TNode> Found;
    std::u16string ChildKey;
    for (std::size_t Child = Node->ChildrenStart; Child < Node->End;) {
      std::optional<TNode> Candidate = ReadNode(Block, Child, Node->End, ChildKey);
      // A damaged child ends the search of this level, since the place of the next sibling follows
      // from its length.
      if (!Candidate) break;
      if (SameKey(Candidate->Key, Wanted)) {
        // The first match wins. The candidate's key is a view of ChildKey, which is gone after
        // this round of the outer loop, so the text is copied to KeyStorage and the view pointed
        // there.
        Found = Candidate;
        KeyStorage = ChildKey;
        Found->Key = KeyStorage;
        break;
      }
      Child = Align4(Candidate->End);
    }
    if (!Found) return std::nullopt;
    Node = Found;
  }
  const std::size_t ValueBytes = Node->Text ? Node->ValueLength * 2 : Node->ValueLength;
  // Bytes is a view into Block, not a copy, so the block must outlive the returned value.
  return TVersionValue{Block.subspan(Node->ValueStart, ValueBytes), Node->ValueLength, Node->Text};
}

std::u16string ShortVersionOf(std::u16string_view FileVersion) {
  const std::size_t First = FileVersion.find(u'.');
  if (First == std::u16string_view::npos) return std::u16string(FileVersion);
  const std::size_t Second = FileVersion.find(u'.', First + 1);
  if (Second == std::u16string_view::npos) return std::u16string(FileVersion);
  return std::u16string(FileVersion.substr(0, Second));
}

TVersionStrings ParseVersionStrings(std::span<const std::uint8_t> Block) {
  std::u16string Prefix = u"\\StringFileInfo\\";
  const std::optional<TVersionValue> Translation =
      QueryVersionValue(Block, u"\\VarFileInfo\\Translation");
  // Only the first pair of the table is used, language before code page: the bytes 09 04 E4 04
  // select "\StringFileInfo\040904E4\".
  if (Translation && Translation->Length > 0 && Translation->Bytes.size() >= 4) {
    const auto& B = Translation->Bytes;
    const auto Language = static_cast<std::uint16_t>(B[0] | (B[1] << 8));
    const auto CodePage = static_cast<std::uint16_t>(B[2] | (B[3] << 8));
    Prefix += Hex4(Language) + Hex4(CodePage);
  } else {
    Prefix += FallbackStringTable;
  }
  Prefix += u'\\';

  TVersionStrings Strings;
  struct TField {
    const char16_t* Key;
    std::u16string TVersionStrings::*Field;
  };
  // Keys are compared without regard to case, so "OriginalFileName" also finds the customary
  // spelling "OriginalFilename".
  static constexpr TField Fields[] = {
      {u"CompanyName", &TVersionStrings::CompanyName},
      {u"FileDescription", &TVersionStrings::FileDescription},
      {u"FileVersion", &TVersionStrings::FileVersion},
      {u"InternalName", &TVersionStrings::InternalName},
      {u"LegalCopyright", &TVersionStrings::LegalCopyright},
      {u"OriginalFileName", &TVersionStrings::OriginalFileName},
      {u"ProductName", &TVersionStrings::ProductName},
      {u"ProductVersion", &TVersionStrings::ProductVersion},
      {u"Comments", &TVersionStrings::Comments},
  };
  for (const TField& F : Fields) {
    const std::optional<TVersionValue> Value = QueryVersionValue(Block, Prefix + F.Key);
    if (Value && Value->Length > 0) Strings.*F.Field = TextOf(*Value);
  }
  Strings.ShortFileVersion = ShortVersionOf(Strings.FileVersion);
  return Strings;
}

std::optional<TFixedFileInfo> ParseFixedFileInfo(std::span<const std::uint8_t> Block) {
  const std::optional<TVersionValue> Root = QueryVersionValue(Block, u"\\");
  if (!Root || Root->Text || Root->Length != sizeof(TFixedFileInfo) ||
      Root->Bytes.size() != sizeof(TFixedFileInfo)) {
    return std::nullopt;
  }
  // The words are put together byte by byte because the block may be unaligned. They must stay in
  // the order of the structure's fields, which the return statement fills by position.
  std::uint32_t Words[13];
  for (std::size_t i = 0; i < 13; ++i) {
    const auto* P = Root->Bytes.data() + 4 * i;
    Words[i] = static_cast<std::uint32_t>(P[0]) | (static_cast<std::uint32_t>(P[1]) << 8) |
               (static_cast<std::uint32_t>(P[2]) << 16) | (static_cast<std::uint32_t>(P[3]) << 24);
  }
  return TFixedFileInfo{Words[0], Words[1], Words[2], Words[3],  Words[4],  Words[5], Words[6],
                        Words[7], Words[8], Words[9], Words[10], Words[11], Words[12]};
}

bool GetVersionStrings(const std::u16string& FileName, TVersionStrings& Strings) {
  Strings = TVersionStrings{};
  const std::optional<std::vector<std::uint8_t>> Block = ReadVersionResource(FileName);
  if (!Block) return false;
  Strings = ParseVersionStrings(*Block);
  return true;
}

// Info is written only on success and keeps its old content otherwise, unlike the strings in
// GetVersionStrings, which are cleared first.
bool GetFixedFileInfo(const std::u16string& FileName, TFixedFileInfo& Info) {
  const std::optional<std::vector<std::uint8_t>> Block = ReadVersionResource(FileName);
  if (!Block) return false;
  const std::optional<TFixedFileInfo> Fixed = ParseFixedFileInfo(*Block);
  if (!Fixed) return false;
  Info = *Fixed;
  return true;
}

const TVersionStrings* ModuleVersionStrings() {
  // Kept for the life of the library; released with its static data at unload.
  static std::unique_ptr<TVersionStrings> Cached;
  // A failed read leaves Cached empty. Once filled it is not replaced, so a pointer handed out
  // earlier stays good for later use.
  if (!Cached) {
    TVersionStrings Strings;
    if (GetVersionStrings(Platform::GetModuleFileName16(), Strings)) {
      Cached = std::make_unique<TVersionStrings>(std::move(Strings));
    }
  }
  return Cached.get();
}

}  // namespace Norvik::Common
