#pragma once
// One meeting of a day with its table of up to 12 races. Per-race values
// are arrays of 13 slots: race r (1..12) is in slot r - 1; slot 12 is never
// used. Every subsystem shares this record: the meeting page parser and
// KaisaiInfo.KAI fill it, the exporters and windows read it. The program's
// own records sit in the meeting table (core/MeetingTable.h), which lends
// them read-only and changes them through its operations.
//
// The record is split by concern, each part its own type (the fields keep
// their names, so a reader writes `k.Tou[s]` whatever part it is in):
//   MeetingFacts      the day's facts: the meeting page, KaisaiInfo.KAI and
//                     the race pages (field size, scratches, distance)
//   DownloadRequests  which pages of which race the next download pass asks for
//   RaceFileTimes     when each race file was last written (file state)
//   SchedulerMarks    the floating time events already done per race

#include <array>
#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace velmora {

inline constexpr int kMaxRaces = 12;
inline constexpr int kRaceSlots = 13;
inline constexpr int kMaxMeetings = 3;

template <typename T>
using PerRace = std::array<T, kRaceSlots>;

struct MeetingFacts {
  DateTime Date;                     // 0 marks an empty entry
  std::int16_t Kai = 0;              // meeting series (第N回)
  std::int16_t Nichi = 0;            // day within the series (第N日)
  std::int32_t Course = 0;           // course code
  std::int32_t RaceNo = 0;           // number of races (highest race number seen)
  PerRace<std::int32_t> Sale{};      // 0 unknown, 1 on sale, 2 closed
  PerRace<std::int16_t> Tou{};       // runners
  PerRace<DateTime> StartTime{};     // post time (date + time of day)
  PerRace<std::string> Scratch{};    // "0"/"1" per horse number; may be empty
  PerRace<std::string> Name{};       // race name
  PerRace<std::int16_t> Distance{};  // metres
  PerRace<std::int16_t> Track{};
  PerRace<std::int16_t> RaceClass{};
  std::int16_t Weather = 0;
  std::int16_t BabaTurf = 0;
  std::int16_t BabaDirt = 0;
};

// 1 where the next download pass fetches the race's page, 0 where not
// (KaisaiInfo.KAI does not keep them).
struct DownloadRequests {
  PerRace<std::int16_t> DownloadOdds{};
  PerRace<std::int16_t> DownloadRaceform{};
  PerRace<std::int16_t> DownloadSeiseki{};
};

// Last-write time of the race files, 0 when absent.
struct RaceFileTimes {
  PerRace<DateTime> OddsTime{};
  PerRace<DateTime> RaceformTime{};
  PerRace<DateTime> SeisekiTime{};
};

// One bit per floating time event done for the race, bit e for event e
// (0..59); not kept in KaisaiInfo.KAI, so a new table starts at 0.
struct SchedulerMarks {
  PerRace<std::uint64_t> EventDone{};
};

struct KaisaiRecord : MeetingFacts, DownloadRequests, RaceFileTimes, SchedulerMarks {
  template <typename T>
  using PerRace = velmora::PerRace<T>;

  // Slot of race r (1..12); callers check the range.
  static constexpr int Slot(int race) { return race - 1; }
  static constexpr bool IsRace(int race) { return race >= 1 && race <= kMaxRaces; }
};

}  // namespace velmora
