/*
 * Reads and writes files through Win32 handles, and replaces a file by filling a neighbour named
 * with ".new" and swapping it in at the end. TFile holds one handle, null while closed, which its
 * other methods test first. A replacement runs Begin, then Write as often as needed, then Commit;
 * a failed write sticks and makes Commit refuse. Until Commit the target keeps its old content,
 * and Abandon, also run by the destructor, drops an unfinished neighbour.
 */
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
    // CREATE_ALWAYS empties an existing file at once, so its old content is gone even if a later
    // write fails.
    h = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; it must not reach handle_,
  // where any non-null value counts as open.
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
    // ReadFile takes a 32-bit count, so a request goes in pieces of at most 1 GiB: 2.5 GiB takes
    // reads of 1, 1 and 0.5 GiB.
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD got = 0;
    if (!ReadFile(handle_, p + done, chunk, &got, nullptr)) return -1;
    // End of file: the result is then smaller than count, which is no error.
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

TFileReplacement::~TFileReplacement() { Abandon(); }

void TFileReplacement::Abandon() noexcept {
  if (temp_handle_ != nullptr) {
    CloseHandle(temp_handle_);
    temp_handle_ = nullptr;
    DeleteFileW(reinterpret_cast<const wchar_t*>(temp_.c_str()));
  }
}

bool TFileReplacement::Begin(const std::u16string& path) {
  // Must run before temp_ changes, because it deletes the pending file by that name.
  Abandon();
  failed_ = false;
  path_ = path;
  temp_ = path + u".new";
  const auto* name = reinterpret_cast<const wchar_t*>(path_.c_str());
  const DWORD attributes = GetFileAttributesW(name);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Only a plain file is replaced; a reader (who shares no writing) refuses the writer.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return false;
    HANDLE probe = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(probe);
    CloseHandle(probe);
    if (type != FILE_TYPE_DISK) return false;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }
  // The file beside is opened for this writer alone: a second writer is refused.
  HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(temp_.c_str()), GENERIC_WRITE,
                         FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  temp_handle_ = h;
  return true;
}

bool TFileReplacement::Write(const void* buffer, std::size_t count) {
  if (temp_handle_ == nullptr || failed_) return false;
  std::size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD put = 0;
    if (!WriteFile(temp_handle_, p + done, chunk, &put, nullptr) || put == 0) {
      failed_ = true;
      return false;
    }
    done += put;
  }
  return true;
}

bool TFileReplacement::Commit() {
  // The flush comes before the swap, so the target's name does not pass to data still waiting in
  // the cache.
  if (temp_handle_ == nullptr || failed_ || !FlushFileBuffers(temp_handle_)) {
    Abandon();
    return false;
  }
  // The handle shares no reading, so it must be closed before ReplaceFileW can open the file.
  CloseHandle(temp_handle_);
  temp_handle_ = nullptr;
  const auto* temp = reinterpret_cast<const wchar_t*>(temp_.c_str());
  const auto* name = reinterpret_cast<const wchar_t*>(path_.c_str());
  // ReplaceFileW keeps the old file's identity; without an old file a plain move does.
  BOOL replaced =
      GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES
          ? ReplaceFileW(name, temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
          : FALSE;
  // Reached without an old file and also when ReplaceFileW failed; the move then overwrites the
  // target.
  if (!replaced) {
    replaced = MoveFileExW(temp, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  // Abandon would skip this file now that temp_handle_ is null, so it is deleted here.
  if (!replaced) DeleteFileW(temp);
  return replaced != FALSE;
}

}  // namespace Norvik::Platform
