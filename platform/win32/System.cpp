/*
 * Answers questions about paths, folders, processors and the loaded module through Win32, with
 * text passed as UTF-16. Two casting helpers move strings between char16_t and wchar_t, which have
 * the same width on Windows. System failures don't throw here: callers get an empty string, false
 * or a usable fallback. The functions share no state.
 */
#include "platform/System.h"

#include <windows.h>

#include <vector>

#include "platform/Text.h"

namespace Norvik::Platform {
namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
std::u16string U(const wchar_t* s, std::size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

}  // namespace

std::string NativePath(const std::u16string& path) { return Utf16ToAnsi(path); }

std::u16string GetTempFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  // On success the result is the length without the terminator; when the buffer is too small it is
  // the size needed with it, so a larger value than the buffer signals failure.
  DWORD n = GetTempPathW(MAX_PATH, buffer.data());
  if (n == 0) return {};
  if (n > MAX_PATH) {
    // The folder did not fit: ask again with the size the system reported.
    buffer.resize(n);
    DWORD size = n;
    n = GetTempPathW(size, buffer.data());
    if (n == 0 || n > size) return {};
  }
  return U(buffer.data(), n);
}

bool ForceDirectories(const std::u16string& folder) {
  std::u16string path = folder;
  while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::u16string parent = ExtractFilePath(path);
  if (!parent.empty() && parent.size() < path.size() && parent.size() > 3) {
    if (!ForceDirectories(parent)) return false;
  }
  // Creation fails if someone else made the folder since the check above, so existence is tested
  // again before reporting failure.
  return CreateDirectoryW(W(path), nullptr) != 0 || DirectoryExists(path);
}

bool FileExists(const std::u16string& path) {
  DWORD a = GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::u16string& path) {
  DWORD a = GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The buffer is not grown: bufferUnits caps the result, terminator included. C:\Temp needs 8
// units; with 7 the result is empty.
std::u16string ExpandEnvironment(std::u16string_view text, std::size_t bufferUnits) {
  std::u16string in(text);
  std::vector<wchar_t> buffer(bufferUnits == 0 ? 1 : bufferUnits);
  DWORD n = ExpandEnvironmentStringsW(W(in), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n > buffer.size()) return {};
  return U(buffer.data(), n - 1);
}

unsigned ProcessorCount() noexcept {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned n = 0;
    // Clears the lowest set bit per round, so a mask of 1011 takes three rounds and gives 3
    // processors.
    for (; process != 0; process &= process - 1) ++n;
    return n;
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

std::uint32_t GetTickCount32() noexcept { return GetTickCount(); }

void SleepMs(std::uint32_t ms) noexcept { Sleep(ms); }

std::u16string GetModuleFileName16() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&GetModuleFileName16), &module)) {
    return {};
  }
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A truncated path reports the full buffer size, so only a smaller count is complete. Sizes
    // double from 260 up to 16640.
    if (n < buffer.size()) return U(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
    if (buffer.size() > 32768) return {};
  }
}

std::u16string ExtractFilePath(std::u16string_view path) {
  std::size_t p = path.find_last_of(u"\\/:");
  if (p == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, p + 1));
}

std::u16string ExpandFileName(const std::u16string& path) {
  DWORD n = GetFullPathNameW(W(path), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::vector<wchar_t> buffer(n + 1);
  n = GetFullPathNameW(W(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (n == 0 || n >= buffer.size()) return path;
  return U(buffer.data(), n);
}

std::u16string IncludeTrailingPathDelimiter(std::u16string path) {
  if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) path += PathDelim;
  return path;
}

}  // namespace Norvik::Platform
