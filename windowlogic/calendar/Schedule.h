#pragma once
// The meeting calendar (frmSelect) as plain code: the yearly schedule file
// schedule<yyyy>.txt, the year it is built from (the day folders of the
// data folder, 366 steps from 1 January), the grid fCalendar, the year
// buttons' bounds and the date a double-click names. The window and
// `velmora-cli calendar` show the same year through this code.
//
// The schedule file (code page 932, CR LF), one line per meeting day in
// ascending date order: "yyyy/mm/dd" and, per meeting with a course code
// above 0, "," + course, meeting number and day as two digits each, e.g.
// "2007/03/13,611203,571001".
//
// Reading a day's meetings needs the meeting-file reader of the site layer;
// the builder is handed it as a function (the program layer gives one), so
// this code stays free of it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "windowlogic/GridSource.h"

namespace velmora::windowlogic {

struct ScheduleMeeting {
  std::int32_t course = 0;  // 0 = none
  std::int32_t kai = 0;     // 回
  std::int32_t nichi = 0;   // 日
  friend bool operator==(const ScheduleMeeting&, const ScheduleMeeting&) = default;
};

// One meeting day: up to three meetings.
struct ScheduleDay {
  DateTime date;
  std::array<ScheduleMeeting, kMaxMeetings> meetings{};
  friend bool operator==(const ScheduleDay&, const ScheduleDay&) = default;
};

// The entry of a day from its loaded meetings (meeting k taken when it has a
// date); nullopt when none has a course code above 0 (nothing to show).
std::optional<ScheduleDay> ScheduleDayFrom(DateTime day, std::span<const KaisaiRecord> meetings);

// "2007/03/13,611203" (without line end).
std::string ScheduleLine(const ScheduleDay& day);
// A line as readers take it; nullopt for a line without ",", with fewer
// than two fields or whose first field is no date. Fields after the third
// meeting are ignored.
std::optional<ScheduleDay> ParseScheduleLine(std::string_view line);
// The file's text (UTF-8, CR LF) with the days sorted by date.
std::string ScheduleFileText(std::vector<ScheduleDay> days);
std::vector<ScheduleDay> ParseScheduleText(std::string_view text);

// <folder>/schedule<yyyy>.txt
std::filesystem::path ScheduleFilePath(const std::filesystem::path& folder, int year);
// Writes the days (sorted) atomically in code page 932; false for no days
// (an existing file is left as it is) or when the write failed.
bool WriteScheduleFile(const std::filesystem::path& file, std::vector<ScheduleDay> days, std::string* error = nullptr);
// The days of the file; nullopt when there is no file. A file that exists
// but yields no line gives an empty list.
std::optional<std::vector<ScheduleDay>> ReadScheduleFile(const std::filesystem::path& file);

// How a day is read: nullopt when the day has no day folder or its meeting
// information is missing or cannot be read.
using ScheduleDayLoader = std::function<std::optional<ScheduleDay>(DateTime day)>;
// The loader over a reader of a day's meetings (nullopt: no day).
using MeetingsReader = std::function<std::optional<std::vector<KaisaiRecord>>(DateTime day)>;
ScheduleDayLoader LoaderOver(MeetingsReader read);

// MakeSchedule in steps, so that a window can build a year in slices
// between its events: 366 steps from 1 January (the 366th of a common year
// is 1 January of the next, which is left out); each step that lies in the
// year asks the loader.
class ScheduleBuilder {
 public:
  static constexpr int kSteps = 366;

  ScheduleBuilder(int year, ScheduleDayLoader loader);
  int Year() const { return year_; }
  // Runs up to `steps` more steps; true when the year is done.
  bool Step(int steps);
  bool Done() const { return next_ >= kSteps; }
  int StepsDone() const { return next_; }
  const std::vector<ScheduleDay>& Days() const { return days_; }

 private:
  int year_;
  ScheduleDayLoader loader_;
  DateTime first_;
  int next_ = 0;
  std::vector<ScheduleDay> days_;
};

// A year as shown: its days, and why the schedule file could not be
// written (empty when it was, or when nothing was found to write). When the
// write failed, the days are those found now, never the stale file's.
struct ShownYear {
  std::vector<ScheduleDay> days;
  std::string error;
};

// The whole of "showing a year" without the grid: build the year, write the
// schedule file when a day was found, read the file back (a file of an
// earlier run is shown even when nothing was found now).
ShownYear ShowYear(int year, const ScheduleDayLoader& loader, const std::filesystem::path& scheduleFolder);
// The part after the build.
ShownYear FinishYear(int year, std::vector<ScheduleDay> found, const std::filesystem::path& scheduleFolder);

// What the user is told when the schedule file cannot be written.
std::string ScheduleWriteErrorText(const std::filesystem::path& file, std::string_view why);

// --- The grid and the year --------------------------------------------

inline constexpr int kFirstYear = 1900;
inline constexpr int kCalendarMinRows = 20;
inline constexpr int kCalendarRowHeight = 20;

// btnUpDown(0) and (1).
int PreviousYear(int year);
int NextYear(int year, int currentYear);
// lblYear: "2007"
std::string YearText(int year);
// A day's texts: "03月13日(火)" and "第12回大井3日".
std::string CalendarDateText(DateTime date);
std::string CalendarMeetingText(const ScheduleMeeting& meeting);

// fCalendar: header "日付|コース1|コース2|コース3", at least 20 rows.
class CalendarGrid final : public GridSource {
 public:
  CalendarGrid() = default;
  explicit CalendarGrid(std::vector<ScheduleDay> days) : days_(std::move(days)) {}
  const std::vector<ScheduleDay>& Days() const { return days_; }

  int RowCount() const override;
  int ColumnCount() const override { return 4; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;
  std::string Text(int row, int column) const { return At(row, column).text; }

 private:
  std::vector<ScheduleDay> days_;
};

// The date a double-click on a row names: the year + "年" + column 0's text
// cut before "("; nullopt for the header or an empty row.
std::optional<DateTime> DoubleClickDate(int year, std::string_view column0Text);

}  // namespace velmora::windowlogic
