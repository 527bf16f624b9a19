/*
 * Builds the declaration a host reads: constructing a TDeclareInfo fills the byte block and the
 * configuration name, AddFunction then appends entries, and the index, lookup and cursor methods
 * read them back. The first live object registers itself for the module-wide accessor.
 */
#include "plugin/UDeclare.h"

#include <cstring>

#include "platform/System.h"

namespace {
TDeclareInfo* Singleton = nullptr;
}

TDeclareInfo* DeclareInfo() noexcept { return Singleton; }

void CopyDeclareField(std::uint8_t* Field, const std::u16string& Text) noexcept {
  // One unit is kept back for the terminator: a 300-unit text is cut to 255, and the NUL fills
  // bytes 510 and 511.
  const std::size_t units =
      Text.size() < DeclareBlock::FieldUnits - 1 ? Text.size() : DeclareBlock::FieldUnits - 1;
  std::memcpy(Field, Text.data(), units * 2);
  Field[units * 2] = 0;
  Field[units * 2 + 1] = 0;
}

TDeclareInfo::TDeclareInfo(const std::u16string& Name, const std::u16string& Title,
                           const std::u16string& Description)
    : Name_(Name) {
  if (Singleton == nullptr) Singleton = this;
  SetBlockValue(DeclareBlock::Value408, 0);
  SetBlockValue(DeclareBlock::Value40C, 0);
  CopyDeclareField(Block_ + DeclareBlock::Title, Title);
  CopyDeclareField(Block_ + DeclareBlock::Description, Description);
  const std::u16string user = Norvik::Platform::ExpandEnvironment(u"%username%", 200);
  ConfigFileName_ = u"KorvoPlugin." + Name_ + u"." + user + u".xml";
}

TDeclareInfo::~TDeclareInfo() {
  // Destroying an object that never registered leaves the registered one in place.
  if (Singleton == this) Singleton = nullptr;
}

void TDeclareInfo::SetBlockValue(std::size_t Offset, std::int32_t Value) noexcept {
  const auto v = static_cast<std::uint32_t>(Value);
  // Low byte first on every machine: 1 becomes 01 00 00 00. Offset is unchecked, so Offset + 3
  // must lie inside the block.
  for (int i = 0; i < 4; ++i) Block_[Offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void TDeclareInfo::AddFunction(const std::string& Name,
                               THandlerEntry<TProcessBeginHandler> ProcessBegin,
                               THandlerEntry<TProcessEndHandler> ProcessEnd,
                               THandlerEntry<TProcessSegmentHandler> ProcessSegment,
                               THandlerEntry<TGetResultHandler> GetFirstResult,
                               THandlerEntry<TGetResultHandler> GetNextResult) {
  Functions_.push_back(TQAPluginFunctionInfo{Name, ProcessBegin, ProcessEnd, ProcessSegment,
                                             GetFirstResult, GetNextResult});
}

const TQAPluginFunctionInfo* TDeclareInfo::Function(std::int32_t Index) const noexcept {
  if (Index < 1 || Index > FunctionCount()) return nullptr;
  // Points into the vector, so a later AddFunction may invalidate it.
  return &Functions_[static_cast<std::size_t>(Index - 1)];
}

std::int32_t TDeclareInfo::GetFirstFunction() noexcept {
  Cursor_ = 1;
  return GetNextFunction();
}

std::int32_t TDeclareInfo::GetNextFunction() noexcept {
  // With one function the calls give 1, then 0. The cursor stays past the end until
  // GetFirstFunction rewinds it.
  if (Cursor_ >= 1 && Cursor_ <= FunctionCount()) return Cursor_++;
  return 0;
}
