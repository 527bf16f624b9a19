#pragma once

// A settings record as the plug-in writes it (signature, working mode, version, options, each
// field little-endian), for tests that then spoil one field or put it in place of a stored one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> SettingsRecordBytes(std::uint32_t Mode, std::uint32_t Options,
                                                     std::uint32_t Version = 6) {
  std::vector<std::uint8_t> r(256, 0);
  const auto put = [&r](std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) r[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  r[0] = 0xA5;  // signature 0x5AA5
  r[1] = 0x5A;
  put(4, Mode);
  put(8, Version);
  put(12, Options);
  return r;
}

// The same record as the bytes of a string, for tests that write files through streams.
inline std::string SettingsRecordString(std::uint32_t Mode, std::uint32_t Options,
                                        std::uint32_t Version = 6) {
  const std::vector<std::uint8_t> r = SettingsRecordBytes(Mode, Options, Version);
  return std::string(r.begin(), r.end());
}
