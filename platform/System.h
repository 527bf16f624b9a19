#pragma once

// System services: folders, environment, clock and the plug-in library's own location.

#include <cstdint>
#include <string>
#include <string_view>

namespace Norvik::Platform {

#ifdef _WIN32
constexpr char16_t PathDelim = u'\\';
#else
constexpr char16_t PathDelim = u'/';
#endif

// The user's temporary folder, ending with a path delimiter; empty when it cannot be determined.
// bufferUnits mirrors the Win32 call's buffer (a longer folder is asked for again in a larger
// buffer). On POSIX the shared /tmp is never used directly: $TMPDIR when set, else a private
// /tmp/korvo-<uid> (mode 0700); a folder that is a symbolic link or not the user's own is refused.
std::u16string GetTempFolder();

// Creates the folder and all missing parents; true when it exists afterwards. On POSIX a path
// component that is a symbolic link or belongs to another user makes it fail.
bool ForceDirectories(const std::u16string& folder);

bool FileExists(const std::u16string& path);
bool DirectoryExists(const std::u16string& path);

// Expands %NAME% references from the environment into a buffer of bufferUnits UTF-16 units; the
// result is cut to fit. %username% falls back to the login name where the variable is not set.
std::u16string ExpandEnvironment(std::u16string_view text, std::size_t bufferUnits);

// Processors this process may run on (at least 1): its affinity, not the machine's total.
unsigned ProcessorCount() noexcept;

// Milliseconds since system start, wrapping at 2^32.
std::uint32_t GetTickCount32() noexcept;
void SleepMs(std::uint32_t ms) noexcept;

// Full path of the library (or program) that contains this code, not the host's program file.
std::u16string GetModuleFileName16();

// Directory part including the final delimiter ("" when there is none).
std::u16string ExtractFilePath(std::u16string_view path);

// Absolute form of a path (relative paths against the current directory).
std::u16string ExpandFileName(const std::u16string& path);

// Ensures a trailing path delimiter.
std::u16string IncludeTrailingPathDelimiter(std::u16string path);

// UTF-16 path to the native narrow form (UTF-8 on POSIX) for C runtime calls; on Windows the
// wide APIs are used instead and this gives the ANSI form.
std::string NativePath(const std::u16string& path);

}  // namespace Norvik::Platform
