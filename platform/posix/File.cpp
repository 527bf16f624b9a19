#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/System.h"

namespace Norvik::Platform {

TFile::~TFile() { Close(); }

bool TFile::Open(const std::u16string& path, Mode mode) {
  Close();
  const std::string native = NativePath(path);
  // Never follow a link: the files live in the user's own folder.
  int flags = O_CLOEXEC | O_NOFOLLOW;
  int lock = LOCK_SH;
  if (mode == Mode::ReadShareRead) {
    flags |= O_RDONLY;
  } else {
    flags |= O_WRONLY | O_CREAT | O_TRUNC;
    lock = LOCK_EX;
  }
  int fd = ::open(native.c_str(), flags, 0600);
  if (fd < 0) return false;
  // The advisory lock plays the part of the share mode: a reader keeps writers out.
  if (flock(fd, lock | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void TFile::Close() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool TFile::IsOpen() const noexcept { return fd_ >= 0; }

std::int64_t TFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t TFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) return -1;
  std::size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

bool TFile::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace Norvik::Platform
