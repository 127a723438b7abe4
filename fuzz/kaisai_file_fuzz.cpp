// Bytes as KaisaiInfo.KAI: the reader must end on any input without
// reaching past the three meetings and twelve races of the table, and what
// it read must be writable again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ScriptedUserInterface.h"
#include "spat4/clsKaisaiInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("velmora-kai-fuzz-" + std::to_string(::getpid()));
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } cleanup;
  static ManualClock clock(DateTime::FromCivil({2024, 5, 20, 12, 0, 0}));
  static ScriptedUserInterface ui;
  static Environment env{root, clock, ui};
  clsKaisaiInfo info(env);
  info.SetFolder(root / "data");
  const std::filesystem::path file = info.KaisaiFilePath(clock.Today());
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ui.messages.clear();
  info.LoadKaisaiInfo(DateTime());
  if (info.KaisaiNo() < 0 || info.KaisaiNo() > kMaxMeetings) std::abort();
  std::array<KaisaiRecord, kMaxMeetings> table{};
  for (int i = 0; i < kMaxMeetings; ++i) {
    table[static_cast<std::size_t>(i)] = info.GetKaisai(i);
    if (table[static_cast<std::size_t>(i)].RaceNo < 0 || table[static_cast<std::size_t>(i)].RaceNo > kMaxRaces)
      std::abort();
  }
  info.SaveKaisaiInfo(table);
  return 0;
}
