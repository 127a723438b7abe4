/*
 * Maps a time-event action code to the short name shown to people; 0, negative codes and any code
 * above 9 all get the name for doing nothing.
 */
#include "automation/TimeEvent.h"

namespace velmora {

std::string_view TimeEventActionName(std::int32_t action) {
  switch (action) {
    case kActionUpdateKaisaiInfo:
      return "開催情報";
    case kActionRaceform:
      return "出馬表";
    case kActionOdds:
      return "オッズ";
    case kActionSeiseki:
      return "成績";
    case kActionAllRaceform:
      return "全レース出馬表";
    case kActionAllSeiseki:
      return "全レース成績";
    case kActionClose:
      return "終了";
    case kActionArchive:
      return "アーカイブ";
    case kActionNankanKaisaiInfo:
      return "Nankan.api開催情報";
    default:
      return "なし";
  }
}

}  // namespace velmora
