/*
 * File helpers for the settings tests: a scratch folder that lives as long as its object,
 * byte-exact reading and writing, and checks of what a folder holds.
 */
#include "tests/unit/settings/SettingsTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/System.h"
#include "platform/Text.h"

#ifndef _WIN32
#include <unistd.h>
#else
#include <process.h>
#endif

namespace fs = std::filesystem;
using namespace Norvik::Platform;

namespace {

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace

TScratchFolder::TScratchFolder(const char* name) {
  std::u16string base = GetTempFolder();
  EXPECT_FALSE(base.empty());
  // The process id keeps test processes that run at the same time apart.
  path_ = base + u"settings-test-" + Utf8ToUtf16(name) + u"-" +
          Utf8ToUtf16(std::to_string(ProcessId())) + PathDelim;
  std::error_code ec;
  // Clears what an earlier run may have left; ec is set anew by the next call, so the check covers
  // the creation only.
  fs::remove_all(fs::path(path_), ec);
  fs::create_directories(fs::path(path_), ec);
  EXPECT_FALSE(ec) << ec.message();
}

TScratchFolder::~TScratchFolder() {
  std::error_code ec;
  fs::remove_all(fs::path(path_), ec);
}

void WriteBytes(const std::u16string& path, const TBytes& bytes) {
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(out.good());
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

TBytes ReadBytes(const std::u16string& path, bool* ReadOk) {
  std::ifstream in(fs::path(path), std::ios::binary);
  // Tells an empty file from one that cannot be opened, since both return no bytes.
  if (ReadOk != nullptr) *ReadOk = in.good();
  if (!in.good()) return {};
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PathExists(const std::u16string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(fs::path(path), ec));
}

std::vector<std::u16string> FolderEntries(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list.
  for (const auto& entry : fs::directory_iterator(fs::path(folder), ec)) {
    names.push_back(entry.path().filename().u16string());
  }
  return names;
}

TBytes Utf16LE(std::u16string_view text) {
  TBytes out;
  // Low byte first and no byte order mark: "a" becomes 61 00.
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}
