#pragma once
// What the fuzz targets share: a broken invariant made a finding, the input
// bytes read as a code page 932 page, and a quiet program environment (a
// fixed clock, no user, a scratch folder) for the page converters.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/Clock.h"
#include "core/Environment.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"

namespace velmora::fuzz {

// An invariant that does not hold is a finding.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

inline std::string DecodeInput(const std::uint8_t* data, std::size_t size) {
  return text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size));
}

// A scratch folder of this process for the targets that write files, in
// memory (/dev/shm) where the system has it: the writers sync every file,
// which on a disk would cost more than the code under test.
inline std::filesystem::path ScratchFolder(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  return base / ("velmora-" + std::string(name) + "-" + std::to_string(::getpid()));
}

inline const Environment& QuietEnvironment() {
  static ManualClock clock(DateTime::FromCivil({2010, 3, 13, 19, 45, 0}));
  static ScriptedUserInterface ui;
  static Environment env{std::filesystem::temp_directory_path() / "velmora-fuzz", clock, ui};
  return env;
}

}  // namespace velmora::fuzz
