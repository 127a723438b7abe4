#pragma once
// Compares the files a run wrote with the expected files of a folder under
// the test data: the same names, the same bytes. A missing expected folder
// fails the comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora::test {

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file()) names.push_back(PathToUtf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Where two byte strings first differ, with the text around it.
inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  if (i == actual.size() && i == expected.size()) return {};
  const std::size_t from = i > 20 ? i - 20 : 0;
  return "sizes " + std::to_string(actual.size()) + " / " + std::to_string(expected.size()) +
         ", first difference at byte " + std::to_string(i) + "\n  actual:   [" +
         text::DecodeCp932(actual.substr(from, 60)) + "]\n  expected: [" +
         text::DecodeCp932(expected.substr(from, 60)) + "]";
}

inline void ExpectSameFiles(const std::filesystem::path& written, const std::filesystem::path& expected) {
  ASSERT_TRUE(std::filesystem::is_directory(expected)) << PathToUtf8(expected);
  const std::vector<std::string> names = FileNames(expected);
  ASSERT_FALSE(names.empty()) << PathToUtf8(expected);
  EXPECT_EQ(FileNames(written), names);
  for (const std::string& name : names) {
    const std::string actual = TempDir::Read(written / name);
    const std::string want = TempDir::Read(expected / name);
    EXPECT_EQ(FirstDifference(actual, want), "") << name;
  }
}

}  // namespace velmora::test
