#pragma once
// Odds movement: how a race's odds moved over the day's odds snapshots (the
// odds timeline), per horse, and how the win, quinella and trifecta pools
// agree on each horse. Figures only; the odds browser's movement view and
// `velmora-cli movement` show them. The formulas are in docs/MOVEMENT.md.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"

namespace velmora::windowlogic {

struct MovementOptions {
  // A sharp fall: the win odds fell by at least FallPercent within at most
  // FallMinutes (between two snapshots at most that far apart).
  double FallPercent = 20.0;
  int FallMinutes = 10;
  // The "recent" change is taken over the snapshots of the last RecentMinutes
  // before the newest one.
  int RecentMinutes = 10;
  // A horse whose pools disagree by at least this many percentage points is
  // marked (see PoolShares::Spread).
  double DisagreePoints = 3.0;
};

// One horse at one snapshot; odds × 10, 0 or below for no value / out.
struct MovementPoint {
  std::int32_t Win = 0;
  std::int32_t PlaceLower = 0;
  std::int32_t PlaceUpper = 0;
  std::int32_t Converted = 0;  // 馬連換算, as the odds browser computes it
};

// Each pool's view of a horse's chance to win, in percent; over the
// running horses each pool sums to 100 (0 when the pool has no value for
// the horse or the pool was not sold).
struct PoolShares {
  double Win = 0;
  double Quinella = 0;
  double Trifecta = 0;
  // Largest minus smallest of the pools present (0 with fewer than two).
  double Spread = 0;
  bool Disagrees = false;
};

struct HorseMovement {
  int Horse = 0;  // 1..
  std::string Name;
  int Bracket = 0;
  bool Out = false;  // scratched / excluded
  // One point per snapshot, aligned with RaceMovement::Snapshots.
  std::vector<MovementPoint> Points;
  // Win odds change in percent ((last - first) / first × 100; below 0 is a
  // fall); none without two snapshots with win odds.
  std::optional<double> ChangeSinceFirst;
  std::optional<double> ChangeRecent;
  bool SharpFall = false;
  PoolShares Pools;
};

struct MovementSnapshot {
  std::int32_t Number = 0;  // 1.., the index's count order (not the wrapped file name)
  DateTime Time;            // when it was written (the odds file's update stamp)
};

struct RaceMovement {
  std::vector<MovementSnapshot> Snapshots;  // oldest first
  std::vector<HorseMovement> Horses;        // horse 1..field size
  // One line per snapshot that could not be read ("大井05R03オッズ.ODD: 途中で切れています").
  std::vector<std::string> Problems;
  bool Empty() const { return Snapshots.empty(); }
};

}  // namespace velmora::windowlogic
