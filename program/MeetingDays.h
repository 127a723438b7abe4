#pragma once
// Meeting days read from the data folder for the windows and the tool: one
// day's KaisaiInfo.KAI as the calendar's schedule entry (read without
// message boxes, so that a broken file only leaves its day out), a day
// loaded into the meeting table (the calendar's double-click), and the
// file-time refresh of the meeting table (the download selection window).
//
// The file is read with the site layer's meeting-file reader (clsKaisaiInfo),
// which the window logic may not link: the calendar's schedule builder
// (windowlogic/calendar) gets its days through MeetingDayReaderOf.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "program/mMain.h"

namespace velmora {

// The meetings of a day from <data folder>/yyyy/mm月dd日/KaisaiInfo.KAI;
// nullopt when there is no day folder, no file or the file cannot be read.
// A damaged file also gives nullopt, and its description
// (MeetingFileDamageText) goes to `damage` when given. Never shows a
// message and never throws.
std::optional<std::vector<KaisaiRecord>> ReadMeetingDay(const Environment& env, const std::filesystem::path& dataFolder,
                                                        DateTime day, std::string* damage = nullptr);

// ReadMeetingDay over the program's data folder (the setting's, or the
// default); the description of each damaged file it meets is added to
// `damaged` when given. `main` (and `damaged`) must outlive it.
using MeetingDayReader = std::function<std::optional<std::vector<KaisaiRecord>>(DateTime day)>;
MeetingDayReader MeetingDayReaderOf(const mMain& main, std::vector<std::string>* damaged = nullptr);
// Where the yearly schedule files lie: the program folder's own data folder
// (<program folder>/data), whatever the Data setting says.
std::filesystem::path ScheduleFolder(const Environment& env);

// The day's meetings become the meeting table (with their file times);
// false, with the table unchanged, when the day cannot be read. When its
// file is damaged, `damage` (when given) says so.
bool LoadMeetingDay(mMain& main, DateTime day, std::string* damage = nullptr);

// Every stored race's three file times from the files on disk, then the
// table says it was updated.
void RefreshFileTimes(mMain& main);

}  // namespace velmora
