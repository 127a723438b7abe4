#pragma once
// The texts around the grids: title bar, race number, post time, track,
// race name, the race buttons, the condition icons, the race and meeting
// lists and the CSV file name the window proposes.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/KaisaiRecord.h"
#include "core/RaceInfo.h"

namespace velmora::windowlogic {

// "ベルモラSPAT4  [更新時間：hh:mm:ss]", or "[オッズ未取得]" without odds time.
std::string TitleText(const KaisaiRecord& meeting, int race);
std::string RaceNumberText(int race);                             // lblRNo: "7R"
std::string PostTimeText(const KaisaiRecord& meeting, int race);  // lblTime: "16:10発走"
std::string TrackText(const RaceInfo& info);                      // lblTruck: "芝右1000ｍ"
std::string RaceNameText(const KaisaiRecord& meeting, int race);  // lblRace, trimmed

struct RaceButtons {
  bool previous = false;
  bool next = false;
};
RaceButtons RaceButtonState(const KaisaiRecord& meeting, int race);

// Positions in the icon strip: going at x = 16, weather at x = 0; none for code 0.
struct ConditionIcons {
  std::optional<int> going;
  std::optional<int> weather;
};
ConditionIcons ConditionIconPositions(const RaceInfo& info);

// The race menu: 第１レース .. one entry per race of the meeting (at least one).
std::vector<std::string> RaceMenuEntries(const KaisaiRecord& meeting);

struct CourseEntry {
  int meeting = 0;  // index into the meeting table
  std::string text;
};
// cbCourse: "2007年03月13日(火) 第12回大井3日" for every meeting with a date.
std::vector<CourseEntry> CourseEntries(std::span<const KaisaiRecord> meetings);

// "2007年03月13日大井05R"
std::string CsvFileName(const KaisaiRecord& meeting, int race);

}  // namespace velmora::windowlogic
