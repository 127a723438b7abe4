#pragma once
// Shared pieces of the race-file tests: the environment, the meeting the
// fixtures belong to (大井, 2010/03/13) and fixture access.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora::test {

// The raw bytes of a file in racefiles/testdata.
inline std::string Fixture(std::string_view name) {
  return TempDir::Read(std::filesystem::path(VELMORA_TEST_DATA) / std::string(name));
}
// A fixture decoded from code page 932.
inline std::string FixtureText(std::string_view name) { return text::DecodeCp932(Fixture(name)); }

// 大井, meeting 13, day 3, twelve races of sixteen runners; race 5 (twelve
// runners) starts at 15:30, race 6 has eight runners, race 10 starts at 20:10.
inline KaisaiRecord OiMeeting() {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2010, 3, 13);
  m.Course = 61;
  m.Kai = 13;
  m.Nichi = 3;
  m.RaceNo = 12;
  for (int r = 1; r <= 12; ++r) {
    m.StartTime[KaisaiRecord::Slot(r)] = DateTime::FromCivil({2010, 3, 13, 13 + r / 2, r % 2 ? 0 : 30, 0});
    m.Tou[KaisaiRecord::Slot(r)] = 16;
  }
  m.StartTime[KaisaiRecord::Slot(5)] = DateTime::FromCivil({2010, 3, 13, 15, 30, 0});
  m.StartTime[KaisaiRecord::Slot(10)] = DateTime::FromCivil({2010, 3, 13, 20, 10, 0});
  m.Tou[KaisaiRecord::Slot(5)] = 12;
  m.Tou[KaisaiRecord::Slot(6)] = 8;
  return m;
}

struct RaceFilesEnv {
  TempDir dir;
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 19, 45, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};

  std::filesystem::path DataFolder() const { return env.programFolder.DefaultData(); }
  std::filesystem::path Day() const { return DayFolder(DataFolder(), DateTime::FromDate(2010, 3, 13)); }
  std::filesystem::path InDay(std::string_view name) const { return Day() / PathFromUtf8(name); }
  void PutPage(std::string_view name, std::string_view bytes) const { WriteFileAtomic(InDay(name), bytes); }
  std::string LogText() const { return text::DecodeCp932(TempDir::Read(dir / "log/2010/Log20100313.txt")); }
};

// The parts of a meeting record the converters change.
inline bool SameRaceState(const KaisaiRecord& a, const KaisaiRecord& b) {
  return a.Tou == b.Tou && a.Scratch == b.Scratch && a.Distance == b.Distance;
}

}  // namespace velmora::test
