/*
 * Builds the race label and the meeting titles from a record's date, course code, series and day;
 * course names come from clsHorseRace().GetCourse.
 */
#include "core/MeetingLabels.h"

#include "core/VbNumber.h"
#include "core/clsHorseRace.h"

namespace velmora {

std::string RaceLabel(const KaisaiRecord& meeting, int race) {
  // FormatZeroPad pads the race to two digits, so race 5 reads "05R".
  return meeting.Date.Format("yyyy年mm月dd日") + clsHorseRace().GetCourse(meeting.Course) + FormatZeroPad(race, 2) +
         "R";
}

std::string MeetingTitle(std::int32_t kai, std::int32_t course, std::int32_t nichi, MeetingTitleStyle style) {
  const std::string name = clsHorseRace().GetCourse(course);
  const std::string series = "第" + std::to_string(kai) + "回";
  switch (style) {
    case MeetingTitleStyle::DayOrdinal:
      return series + name + std::to_string(nichi) + "日目";
    case MeetingTitleStyle::Day:
      return series + name + std::to_string(nichi) + "日";
    case MeetingTitleStyle::Listing:
      break;
  }
  // Listing and any style the switch does not name reach this line: kai 12, nichi 3 gives the
  // course name, then " 第12回 ", then "3日目".
  return name + " " + series + " " + std::to_string(nichi) + "日目";
}

std::string MeetingTitle(const KaisaiRecord& meeting, MeetingTitleStyle style) {
  return MeetingTitle(meeting.Kai, meeting.Course, meeting.Nichi, style);
}

}  // namespace velmora
