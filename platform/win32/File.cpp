#include "platform/File.h"

#include <windows.h>

namespace Norvik::Platform {

TFile::~TFile() { Close(); }

bool TFile::Open(const std::u16string& path, Mode mode) {
  Close();
  const auto* name = reinterpret_cast<const wchar_t*>(path.c_str());
  HANDLE h;
  if (mode == Mode::ReadShareRead) {
    h = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
  } else {
    h = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

void TFile::Close() noexcept {
  if (handle_ != nullptr) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
}

bool TFile::IsOpen() const noexcept { return handle_ != nullptr; }

std::int64_t TFile::Size() const {
  LARGE_INTEGER size{};
  if (handle_ == nullptr || !GetFileSizeEx(handle_, &size)) return -1;
  return size.QuadPart;
}

std::int64_t TFile::Read(void* buffer, std::size_t count) {
  if (handle_ == nullptr) return -1;
  std::size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD got = 0;
    if (!ReadFile(handle_, p + done, chunk, &got, nullptr)) return -1;
    if (got == 0) break;
    done += got;
  }
  return static_cast<std::int64_t>(done);
}

bool TFile::Write(const void* buffer, std::size_t count) {
  if (handle_ == nullptr) return false;
  std::size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD put = 0;
    if (!WriteFile(handle_, p + done, chunk, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

}  // namespace Norvik::Platform
