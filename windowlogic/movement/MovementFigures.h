#pragma once
// The odds-movement figures (OddsMovement.h) from a race's timeline and its
// latest odds; docs/MOVEMENT.md gives each formula. Odds are × 10 as
// everywhere; times are the snapshots' Update stamps, compared in minutes
// with a tolerance of a millionth of a minute.

#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "core/OddsRecords.h"
#include "racefiles/TimelineReader.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// (to - from) / from × 100 for win odds `from` and `to` (× 10); none unless both are above 0.
std::optional<double> WinChange(std::int32_t from, std::int32_t to);

// Minutes from a to b (negative when b is earlier).
double MinutesBetween(DateTime a, DateTime b);

// The change from the horse's first snapshot with win odds to its last
// one; none without two such snapshots.
std::optional<double> ChangeSinceFirst(const std::vector<MovementPoint>& points);

// The change over the snapshots of the last `minutes` before the newest
// snapshot (time >= newest time - minutes): from the oldest of them with
// win odds to the newest with win odds; none without two such snapshots.
std::optional<double> ChangeRecent(const std::vector<MovementSnapshot>& snapshots,
                                   const std::vector<MovementPoint>& points, int minutes);

// A sharp fall: snapshots i before j, both with win odds, at most
// FallMinutes apart, with win(j) <= win(i) × (1 - FallPercent / 100).
bool SharpFall(const std::vector<MovementSnapshot>& snapshots, const std::vector<MovementPoint>& points,
               const MovementOptions& options);

// Each horse's share of the win, quinella and trifecta pools of `odds`, for
// horses 1..fieldSize (at most 16; index h - 1); `out[h - 1]` marks a horse
// that does not run (its shares stay 0, and it is left out of every sum).
//   win        10 / Tansho                                   (odds above 0)
//   quinella   the win chances whose Harville pair chances match the 馬連
//              pool's (1 / odds of each priced pair of running horses),
//              fitted by FitWinChancesToPairs
//   trifecta   Σ over b, c of 0.75 × 10 / Sanrentan[h][b][c]  (cells above 0,
//              b and c running)
// each normalised to 100 over the running horses. Spread and Disagrees as
// PoolShares says, over the pools with a value for the horse.
std::vector<PoolShares> ComputePoolShares(const RaceOdds& odds, int fieldSize, const std::vector<bool>& out,
                                          double disagreePoints);

// The horses the movement covers: the latest race's field size, else the
// largest field size of the snapshots, else 16; at most 16.
int MovementHorses(const RaceTimeline& timeline, const RaceData& latest);

// Every figure: a point per snapshot and horse (win, place, the 馬連換算
// odds of that snapshot's 馬連 table), the changes and the sharp fall, the
// pool shares of the latest odds, and a line per unreadable snapshot.
// Names and brackets come from the latest race card; a horse is out when
// the race card marks it scratched or its latest win odds are out.
RaceMovement ComputeMovement(const RaceTimeline& timeline, const RaceData& latest, const MovementOptions& options);

}  // namespace velmora::windowlogic
