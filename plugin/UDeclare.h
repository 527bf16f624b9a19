#pragma once

// The declaration a host reads through the library's exports: the declaration name, the
// 1040-byte declaration block, and the table of declared functions with their job handlers.

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#define KORVO_STDCALL __stdcall
#else
#define KORVO_STDCALL
#endif

using TProcessBeginHandler = void(KORVO_STDCALL*)(void* UserData, std::int32_t Value);
using TProcessEndHandler = void(KORVO_STDCALL*)(void* UserData);
using TProcessSegmentHandler = std::int32_t(KORVO_STDCALL*)(void* UserData, const char* SourceText8,
                                                            const char* TargetText8,
                                                            const char16_t* SourceText,
                                                            const char16_t* TargetText,
                                                            std::int32_t SegmentId);
using TGetResultHandler = void*(KORVO_STDCALL*)(void* UserData);

template <typename Proc>
struct THandlerEntry {
  Proc Handler = nullptr;
  void* UserData = nullptr;
};

struct TQAPluginFunctionInfo {
  std::string Name;  // system ANSI code page
  THandlerEntry<TProcessBeginHandler> ProcessBegin;
  THandlerEntry<TProcessEndHandler> ProcessEnd;
  THandlerEntry<TProcessSegmentHandler> ProcessSegment;
  THandlerEntry<TGetResultHandler> GetFirstResult;
  THandlerEntry<TGetResultHandler> GetNextResult;
};

// Offsets of the declaration block as the host reads it.
namespace DeclareBlock {
constexpr std::size_t Size = 0x410;
constexpr std::size_t Title = 0x002;
constexpr std::size_t Description = 0x202;
constexpr std::size_t FieldUnits = 256;
constexpr std::size_t Value408 = 0x408;
constexpr std::size_t Value40C = 0x40C;
}  // namespace DeclareBlock

class TDeclareInfo {
 public:
  TDeclareInfo(const std::u16string& Name, const std::u16string& Title,
               const std::u16string& Description);
  virtual ~TDeclareInfo();
  TDeclareInfo(const TDeclareInfo&) = delete;
  TDeclareInfo& operator=(const TDeclareInfo&) = delete;

  // Two hooks of the declaration class that nothing in this library calls.
  virtual void Reserved1() {}
  virtual void Reserved2() {}

  void AddFunction(const std::string& Name, THandlerEntry<TProcessBeginHandler> ProcessBegin,
                   THandlerEntry<TProcessEndHandler> ProcessEnd,
                   THandlerEntry<TProcessSegmentHandler> ProcessSegment,
                   THandlerEntry<TGetResultHandler> GetFirstResult,
                   THandlerEntry<TGetResultHandler> GetNextResult);

  const std::u16string& DeclareName() const noexcept { return Name_; }
  const std::uint8_t* Block() const noexcept { return Block_; }
  void SetBlockValue(std::size_t Offset, std::int32_t Value) noexcept;
  std::int32_t FunctionCount() const noexcept {
    return static_cast<std::int32_t>(Functions_.size());
  }
  // The function of a 1-based index, or null when the index is not valid.
  const TQAPluginFunctionInfo* Function(std::int32_t Index) const noexcept;

  std::int32_t GetFirstFunction() noexcept;
  std::int32_t GetNextFunction() noexcept;

  const std::u16string& ConfigFileName() const noexcept { return ConfigFileName_; }
  void SetConfigFileName(std::u16string Name) { ConfigFileName_ = std::move(Name); }

 private:
  std::u16string Name_;
  alignas(4) std::uint8_t Block_[DeclareBlock::Size] = {};
  std::vector<TQAPluginFunctionInfo> Functions_;
  std::int32_t Cursor_ = 0;
  std::u16string ConfigFileName_;
};

// The module-wide declaration object: the first TDeclareInfo constructed.
TDeclareInfo* DeclareInfo() noexcept;

// Copies text into a 256-unit field of the block: at most 255 units and a NUL.
void CopyDeclareField(std::uint8_t* Field, const std::u16string& Text) noexcept;
