/*
 * Fills the race box in one of three cases, tried in order: no races, a race still to come (found
 * by NextRace), or the day over, where the box points at the last race.
 */
#include "windowlogic/main/RaceBox.h"

#include <algorithm>

#include "windowlogic/main/MainRaces.h"

namespace velmora::windowlogic {

RaceBox MainRaceBox(const KaisaiRecord& meeting, DateTime now) {
  RaceBox box;
  // Counts above kMaxRaces are capped, so a meeting of 14 ends at race 12.
  const int last = std::min<int>(meeting.RaceNo, kMaxRaces);
  if (last < 1) {
    box.number = "--R";
    box.time = "--:--";
    box.tip = "この開催にはレースがありません";
    return box;
  }
  if (const int next = NextRace(meeting, now); next > 0) {
    box.race = next;
    box.number = std::to_string(next) + "R";
    box.time = meeting.StartTime[KaisaiRecord::Slot(next)].Format("hh:nn");
    box.tip = "次のレース。クリックでオッズブラウザを開きます (Ctrl+O)";
    return box;
  }
  const std::string lastRace = std::to_string(last) + "R";
  const DateTime post = meeting.StartTime[KaisaiRecord::Slot(last)];
  box.race = last;
  box.number = "終了";
  box.time = "最終" + lastRace;
  box.dayOver = true;
  // The post time is left out of the tip when the last race has none.
  box.tip = "この日のレースは終わりました（最終" + lastRace + (post.IsEmpty() ? "" : " " + post.Format("hh:nn") + "発走") +
            "）。クリックで最終レースのオッズと成績を開きます (Ctrl+O)";
  return box;
}

}  // namespace velmora::windowlogic
