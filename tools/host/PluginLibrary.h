#pragma once

// A plug-in library loaded by path and bound through its eleven exports, as a host sees it.

#include <cstdint>
#include <string>

#ifdef _WIN32
#define HOST_STDCALL __stdcall
#else
#define HOST_STDCALL
#endif

namespace KorvoHost {

// The result record the plug-in hands back (packed; pointers of the platform's width).
#pragma pack(push, 1)
struct TResultRecord {
  const char16_t* Word;
  std::int32_t SegmentId;
  const void* Detail;
  std::int16_t Detail0;
  std::int32_t Detail1;
  std::int32_t Detail2;
};
#pragma pack(pop)

class TPluginLibrary {
 public:
  using TGetDeclareName = const char16_t*(HOST_STDCALL*)();
  using TGetDeclareInfo = const std::uint8_t*(HOST_STDCALL*)();
  using TGetFunction = std::int32_t(HOST_STDCALL*)();
  using TGetFunctionName = const char*(HOST_STDCALL*)(std::int32_t);
  using TSetConfigFile = void(HOST_STDCALL*)(const char*);
  using TProcessBegin = void(HOST_STDCALL*)(std::int32_t, std::int32_t);
  using TProcessSegment = std::int32_t(HOST_STDCALL*)(std::int32_t, const char*, const char*,
                                                      const char16_t*, const char16_t*,
                                                      std::int32_t);
  using TGetResult = const TResultRecord*(HOST_STDCALL*)(std::int32_t);
  using TProcessEnd = void(HOST_STDCALL*)(std::int32_t);

  TPluginLibrary() = default;
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  // False with a message naming what is missing.
  bool Load(const std::u16string& path, std::string& error);

  TGetDeclareName GetDeclareName = nullptr;
  TGetDeclareInfo GetDeclareInfo = nullptr;
  TGetFunction GetFirstFunction = nullptr;
  TGetFunction GetNextFunction = nullptr;
  TGetFunctionName GetFunctionName = nullptr;
  TSetConfigFile SetConfigFile = nullptr;
  TProcessBegin ProcessBegin = nullptr;
  TProcessSegment ProcessSegment = nullptr;
  TGetResult GetFirstResult = nullptr;
  TGetResult GetNextResult = nullptr;
  TProcessEnd ProcessEnd = nullptr;

 private:
  void* handle_ = nullptr;
};

// The plug-in's file name beside the running host.
std::u16string DefaultPluginPath();

}  // namespace KorvoHost
