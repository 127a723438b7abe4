#pragma once
// The meeting page (開催要領) the site answers a login with: per meeting a
// date cell, a header cell with course, 回 and 日, and a race table inside a
// form, one row per race with number, post time, name, distance, sale state,
// field size and a race-card button.
//
// What readers of the page rely on, after upper-casing it:
//   the date cell      <TH HEIGHT="25">  "yyyy年m月d日 (曜) 現在の開催要領"
//   the header cell    <TH COLSPAN="7" BGCOLOR="#90E5FF">  "大井競馬 第13回 第3日"
//   the race table     <FORM METHOD="POST" NAME="ACTION" ACTION="/KEIBA/PC"> (its
//                      hidden PLACEIDR is the meeting's place in the page, from
//                      1, as the race page requests name it), then
//                      rows opened by a bare <TR>, cells opened by <TD ...>
//   the sale state     "発売中", "締切" or "確 定"
// The table's header row carries attributes (so it is no bare <TR>), and
// every table is padded with empty bare rows to twelve, so that a reader
// taking the twelve rows after the form never reaches the next meeting.

#include <string>

#include "core/DateTime.h"
#include "tools/spat4sim/SimDay.h"

namespace velmora::spat4sim {

class SimMeetingPage {
 public:
  static constexpr int kRowsPerTable = 12;

  static std::string Render(const SimDay& day, DateTime now);
  static const char* StateText(SaleState state);

 private:
  static std::string MeetingBlock(const SimDay& day, const SimMeeting& meeting, DateTime now);
  static std::string RaceRow(const SimRace& race, DateTime now);
};

}  // namespace velmora::spat4sim
