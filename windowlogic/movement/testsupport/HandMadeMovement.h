#pragma once
// A race's odds movement made by hand, for the movement view's tests, its
// picture and the browser benchmark: `horses` runners named ウマ1.. in the
// brackets a field of that size gets, `snapshots` snapshots from 13:00 on
// 2024-05-20, `minutesApart` minutes apart. Horse h (1..) starts at win odds
// h × 2.0 and drifts a little up and down, so no two lines lie on each
// other; the pools follow the win odds, the quinella pool a little flatter.
// Tests change single points and figures where they need to.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clsHorseRace.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic::test {

inline RaceMovement MakeMovement(int horses, int snapshots, int minutesApart = 2) {
  RaceMovement movement;
  const DateTime start = DateTime::FromCivil({2024, 5, 20, 13, 0, 0});
  for (int s = 0; s < snapshots; ++s)
    movement.Snapshots.push_back(MovementSnapshot{s + 1, start.AddMinutes(static_cast<double>(s * minutesApart))});
  const clsHorseRace codes;
  double winTotal = 0;
  double quinellaTotal = 0;
  for (int h = 1; h <= horses; ++h) {
    HorseMovement horse;
    horse.Horse = h;
    horse.Name = "ウマ" + std::to_string(h);
    horse.Bracket = codes.GetWaku(h, horses);
    for (int s = 0; s < snapshots; ++s) {
      const double drift = 1.0 + 0.15 * std::sin(0.4 * s + h);
      const auto win = static_cast<std::int32_t>(std::lround(h * 20 * drift));
      horse.Points.push_back(MovementPoint{win, std::max(11, win / 3), std::max(12, win / 2), win});
    }
    if (snapshots >= 2) {
      const double first = horse.Points.front().Win;
      const double last = horse.Points.back().Win;
      horse.ChangeSinceFirst = (last - first) / first * 100.0;
      horse.ChangeRecent = horse.ChangeSinceFirst.value() / 2;
    }
    horse.Pools.Win = 1.0 / h;
    horse.Pools.Quinella = 1.0 / std::sqrt(h);
    horse.Pools.Trifecta = 1.0 / h;
    winTotal += horse.Pools.Win;
    quinellaTotal += horse.Pools.Quinella;
    movement.Horses.push_back(std::move(horse));
  }
  for (HorseMovement& horse : movement.Horses) {
    PoolShares& p = horse.Pools;
    p.Win *= 100.0 / winTotal;
    p.Trifecta *= 100.0 / winTotal;
    p.Quinella *= 100.0 / quinellaTotal;
    p.Spread = std::max({p.Win, p.Quinella, p.Trifecta}) - std::min({p.Win, p.Quinella, p.Trifecta});
    p.Disagrees = p.Spread >= 3.0;
  }
  return movement;
}

// The same over a loaded race's runners, with their names.
inline RaceMovement MakeMovementOf(const RaceData& race, int snapshots) {
  RaceMovement movement = MakeMovement(race.ShownHorses(), snapshots);
  for (HorseMovement& h : movement.Horses) h.Name = race.Info.Horse.Name[static_cast<std::size_t>(h.Horse - 1)];
  return movement;
}

}  // namespace velmora::windowlogic::test
