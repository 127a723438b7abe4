// Bytes as KaisaiInfo.KAI: the reader must end on any input without
// reaching past the three meetings and twelve races of the table, and what
// it read must be writable again. A file it takes as intact reads into a
// table whose file, written again, is intact too and reads the same.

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
  // The day of the seed file (a file of another day is refused as damaged).
  static ManualClock clock(DateTime::FromCivil({2026, 12, 12, 12, 0, 0}));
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
  const bool intact = info.LoadKaisaiInfo(DateTime());
  // A file that is there is either read or refused as damaged.
  if (intact != info.Damage().empty()) std::abort();
  if (info.KaisaiNo() < 0 || info.KaisaiNo() > kMaxMeetings) std::abort();
  std::array<KaisaiRecord, kMaxMeetings> table{};
  for (int i = 0; i < kMaxMeetings; ++i) {
    table[static_cast<std::size_t>(i)] = info.GetKaisai(i);
    if (table[static_cast<std::size_t>(i)].RaceNo < 0 || table[static_cast<std::size_t>(i)].RaceNo > kMaxRaces)
      std::abort();
  }
  const bool saved = info.SaveKaisaiInfo(table);
  if (intact && !table[0].Date.IsEmpty()) {
    if (!saved) std::abort();
    clsKaisaiInfo again(env);
    again.SetFolder(root / "data");
    if (!again.LoadKaisaiInfo(DateTime())) std::abort();
    for (int i = 0; i < kMaxMeetings; ++i) {
      const KaisaiRecord a = again.GetKaisai(i);
      const KaisaiRecord& b = table[static_cast<std::size_t>(i)];
      if (a.Date != b.Date || a.Course != b.Course || a.RaceNo != b.RaceNo || a.Kai != b.Kai || a.Nichi != b.Nichi)
        std::abort();
      for (int k = 1; k <= b.RaceNo; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        if (a.StartTime[s] != b.StartTime[s] || a.Tou[s] != b.Tou[s] || a.Name[s] != b.Name[s] ||
            a.Distance[s] != b.Distance[s])
          std::abort();
      }
    }
  }
  return 0;
}
