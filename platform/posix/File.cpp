#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/System.h"

namespace Norvik::Platform {

TFile::~TFile() { Close(); }

namespace {

// Opens without following a link and without waiting on a FIFO or device; only a regular file
// is kept.
int OpenRegular(const std::string& native, int flags, mode_t mode = 0600) {
  int fd = ::open(native.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether fd is still the file at native (not one renamed or removed since it was opened).
bool StillAt(int fd, const std::string& native) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && lstat(native.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

bool TFile::Open(const std::u16string& path, Mode mode) {
  Close();
  const std::string native = NativePath(path);
  // Never follow a link: the files live in the user's own folder.
  const bool write = mode != Mode::ReadShareRead;
  int fd = OpenRegular(native, write ? O_WRONLY | O_CREAT : O_RDONLY);
  if (fd < 0) return false;
  // The advisory lock plays the part of the share mode: a reader keeps writers out. A writer
  // that is refused has changed nothing, so the file is emptied only once the lock is held.
  if (flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 || (write && ftruncate(fd, 0) != 0)) {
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

TFileReplacement::~TFileReplacement() { Abandon(); }

void TFileReplacement::Abandon() noexcept {
  if (temp_fd_ >= 0) {
    // Only the writer holding the lock on the file beside removes it.
    ::unlink(NativePath(temp_).c_str());
    ::close(temp_fd_);
    temp_fd_ = -1;
  }
  if (target_fd_ >= 0) {
    ::close(target_fd_);
    target_fd_ = -1;
  }
}

bool TFileReplacement::Begin(const std::u16string& path) {
  Abandon();
  failed_ = false;
  path_ = path;
  temp_ = path + u".new";
  const std::string native = NativePath(path_);
  const std::string temp = NativePath(temp_);
  // The file in place, when there is one, must be a regular file nobody is reading or writing.
  struct stat st {};
  if (lstat(native.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    target_fd_ = OpenRegular(native, O_RDONLY);
    if (target_fd_ < 0 || flock(target_fd_, LOCK_EX | LOCK_NB) != 0) {
      Abandon();
      return false;
    }
  } else if (errno != ENOENT) {
    return false;
  }
  // The file beside is the writers' lock: a second writer is refused, and one left by a writer
  // that died is taken over.
  const int fd = OpenRegular(temp, O_WRONLY | O_CREAT);
  if (fd < 0) {
    Abandon();
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillAt(fd, temp) || ftruncate(fd, 0) != 0) {
    ::close(fd);
    Abandon();
    return false;
  }
  temp_fd_ = fd;
  return true;
}

bool TFileReplacement::Write(const void* buffer, std::size_t count) {
  if (temp_fd_ < 0 || failed_) return false;
  std::size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(temp_fd_, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TFileReplacement::Commit() {
  if (temp_fd_ < 0 || failed_) {
    Abandon();
    return false;
  }
  const std::string temp = NativePath(temp_);
  if (fsync(temp_fd_) != 0 || ::rename(temp.c_str(), NativePath(path_).c_str()) != 0) {
    Abandon();
    return false;
  }
  ::close(temp_fd_);
  temp_fd_ = -1;
  // The rename itself reaches the disk with the folder.
  std::string folder = NativePath(ExtractFilePath(path_));
  if (folder.empty()) folder = ".";
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
  Abandon();
  return true;
}

}  // namespace Norvik::Platform
