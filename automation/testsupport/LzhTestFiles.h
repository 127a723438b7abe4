#pragma once
// Test helpers for the archiver tests: a day folder of files with Japanese
// names and the kinds of content an archive must carry, and a way to read
// back what an outside tool extracted.

#include <sys/time.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora::test {

inline std::string PageText(std::size_t n) {
  std::mt19937 rng(42);
  std::string s = text::EncodeCp932("<html><head><title>川崎12R 三連単オッズ</title></head><body><table>\r\n");
  while (s.size() < n) {
    s += text::EncodeCp932("<tr><td class=\"kumi\">" + std::to_string(rng() % 14 + 1) + "-" +
                           std::to_string(rng() % 14 + 1) + "-" + std::to_string(rng() % 14 + 1) +
                           "</td><td class=\"odds\">" + std::to_string(rng() % 30000) + "." +
                           std::to_string(rng() % 10) + "倍</td></tr>\r\n");
  }
  s.resize(n);
  return s;
}

inline std::string NoiseBytes(std::size_t n) {
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// name (UTF-8) -> content. "出馬表" and "ソ" end in the byte 0x5C in code
// page 932; the long name makes a level-2 header of exactly 256 bytes, which
// must be padded.
inline std::map<std::string, std::string> DayFiles() {
  return {
      {"大井05R出馬表.RF", text::EncodeCp932("[RACE]\r\nName=一般競走\r\nDistance=1600\r\n")},
      {"川崎12R三連単03.htm", PageText(300 * 1024)},
      {"ソ", "x"},
      {"空.txt", ""},
      {"乱数.bin", NoiseBytes(50000)},
      {std::string(218, 'p') + ".txt", "padded header\r\n"},
  };
}

inline void SetModified(const std::filesystem::path& file, std::int64_t unixTime) {
  timeval tv[2] = {{static_cast<time_t>(unixTime), 0}, {static_cast<time_t>(unixTime), 0}};
  ::utimes(file.c_str(), tv);
}

// Writes the files into `folder`; file i gets the time base + 60 * i.
inline void WriteFiles(const std::filesystem::path& folder, const std::map<std::string, std::string>& files,
                       std::int64_t base = 1173744000) {
  std::int64_t t = base;
  for (const auto& [name, content] : files) {
    const std::filesystem::path p = folder / PathFromUtf8(name);
    WriteFileAtomic(p, content);
    SetModified(p, t);
    t += 60;
  }
}

// Every file below `root`: relative path as raw bytes ("/" between folders)
// -> content.
inline std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out[std::filesystem::relative(e.path(), root).string()] = TempDir::Read(e.path());
  }
  return out;
}

}  // namespace velmora::test
