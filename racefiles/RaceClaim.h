#pragma once
// The race a page says it shows, and the check that it is the race it was
// saved as. A page saved under another race's name (race 5's results as
// race 3's) must never become race 3's file: every converter reads what the
// page says of its race (course, race number, day, as far as the page says
// them) and refuses the page as another race's when any of them differs.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/clsHorseRace.h"

namespace velmora {

struct RaceClaim {
  std::int32_t course = 0;  // course code; 0: the page does not say
  std::int32_t race = 0;    // race number; 0: the page does not say
  DateTime date;            // the day; empty: the page does not say

  // Takes what one word of a heading says: a course name (the whole word),
  // "5R", "第5競走", or a date ("2026年12月13日(日)"). Other words change nothing.
  void ReadWord(std::string_view word, const clsHorseRace& codes);
  // Every word of a heading, split at spaces (ideographic ones too).
  void ReadHeading(std::string_view heading, const clsHorseRace& codes);
};

// Why a page of `kind` (出馬表, 成績, オッズ) that claims `claim` is not
// race `race` of the meeting: "別のレースの成績です(浦和05R)" or
// "別の日の成績です(2026/12/12)". Empty when nothing it says differs.
std::string OtherRaceOf(const RaceClaim& claim, const KaisaiRecord& meeting, std::int32_t race, std::string_view kind,
                        const clsHorseRace& codes);

}  // namespace velmora
