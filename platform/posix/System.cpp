#include "platform/System.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace Norvik::Platform {
namespace {

std::u16string FromNative(const std::string& s) { return Utf8ToUtf16(s); }

// A folder we may keep the user's files in: a real directory (not a link) owned by this user.
bool IsPrivateDirectory(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

std::string LoginName() {
  if (struct passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr) {
    return pw->pw_name;
  }
  return {};
}

const char* LookupVariable(const std::string& name) {
  if (const char* v = std::getenv(name.c_str())) return v;
  std::string upper, lower;
  for (char c : name) {
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  if (const char* v = std::getenv(upper.c_str())) return v;
  if (const char* v = std::getenv(lower.c_str())) return v;
  return nullptr;
}

}  // namespace

std::string NativePath(const std::u16string& path) { return Utf16ToUtf8(path); }

std::u16string GetTempFolder() {
  std::string folder;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != 0) {
    folder = tmpdir;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  } else {
    // The shared /tmp is no private folder: keep a folder of the user's own inside it.
    folder = "/tmp/korvo-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (!IsPrivateDirectory(folder)) return {};
  }
  if (folder.back() != '/') folder += '/';
  return FromNative(folder);
}

bool ForceDirectories(const std::u16string& folder) {
  std::string path = NativePath(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  // Walk down from the root; every folder we create or end in must be the user's own and no
  // link, so nobody else can redirect where the files go.
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string part = path.substr(0, pos);
    if (part.empty()) continue;
    struct stat st {};
    if (lstat(part.c_str(), &st) != 0) {
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
      if (!IsPrivateDirectory(part)) return false;
    } else if (pos == std::string::npos) {
      if (!IsPrivateDirectory(part)) return false;
    } else if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return false;
    }
  }
  return true;
}

bool FileExists(const std::u16string& path) {
  struct stat st {};
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::u16string& path) {
  struct stat st {};
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::u16string ExpandEnvironment(std::u16string_view text, std::size_t bufferUnits) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'%') {
      std::size_t close = text.find(u'%', i + 1);
      if (close != std::u16string_view::npos && close > i + 1) {
        std::string name = Utf16ToUtf8(text.substr(i + 1, close - i - 1));
        const char* value = LookupVariable(name);
        std::string fallback;
        if (value == nullptr && (name == "username" || name == "USERNAME")) {
          if (const char* user = std::getenv("USER"); user != nullptr && *user != 0) {
            fallback = user;
          } else {
            fallback = LoginName();
          }
          if (!fallback.empty()) value = fallback.c_str();
        }
        if (value != nullptr) {
          out += Utf8ToUtf16(value);
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  // The result and its terminator must fit the caller's buffer.
  if (bufferUnits > 0 && out.size() > bufferUnits - 1) out.resize(bufferUnits - 1);
  return out;
}

unsigned ProcessorCount() noexcept {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
#endif
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

std::uint32_t GetTickCount32() noexcept {
  timespec ts{};
  // The progress reads the ticks for nearly every segment of a job. The coarse clock costs a
  // third as much and steps by the timer period, as the Windows tick counter does.
#ifdef CLOCK_MONOTONIC_COARSE
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ull +
            static_cast<unsigned long long>(ts.tv_nsec / 1000000);
  return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t ms) noexcept {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The file mapped at an address, from the kernel's own (absolute) record of the mappings.
std::string MappedFileAt(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode;
    if (!(fields >> range >> perms >> offset >> device >> inode)) continue;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    const auto from = std::stoull(range.substr(0, dash), nullptr, 16);
    const auto to = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (address < from || address >= to) continue;
    std::string path;
    std::getline(fields >> std::ws, path);
    return !path.empty() && path[0] == '/' ? path : std::string();
  }
  return {};
}

std::u16string GetModuleFileName16() {
  Dl_info info{};
  const auto* self = reinterpret_cast<void*>(&GetModuleFileName16);
  if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) return {};
  // dladdr gives the name as the program was started or the library was opened, which may be
  // relative to a current directory that has changed since; it must not decide where the
  // plug-in's own files are looked for.
  if (info.dli_fname[0] != '/') {
    const std::string mapped = MappedFileAt(reinterpret_cast<std::uintptr_t>(self));
    if (!mapped.empty()) return FromNative(mapped);
  }
  return ExpandFileName(FromNative(info.dli_fname));
}

std::u16string ExtractFilePath(std::u16string_view path) {
  std::size_t p = path.find_last_of(PathDelim);
  if (p == std::u16string_view::npos) return {};
  return std::u16string(path.substr(0, p + 1));
}

std::u16string ExpandFileName(const std::u16string& path) {
  std::string p = NativePath(path);
  if (p.empty() || p[0] != '/') {
    std::vector<char> cwd(PATH_MAX + 1);
    if (getcwd(cwd.data(), cwd.size()) == nullptr) return path;
    p = std::string(cwd.data()) + "/" + p;
  }
  // Fold "." and ".." without resolving links.
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& part : parts) out += "/" + part;
  if (out.empty() || (!p.empty() && p.back() == '/')) out += "/";
  return FromNative(out);
}

std::u16string IncludeTrailingPathDelimiter(std::u16string path) {
  if (path.empty() || path.back() != PathDelim) path += PathDelim;
  return path;
}

}  // namespace Norvik::Platform
