/*
 * Turns each day's loaded meetings into a schedule entry, writes and reads the yearly schedule
 * text, and supplies the calendar grid and the year and date helpers. Data flows from the loader
 * through ScheduleBuilder, one date per step, into FinishYear. FinishYear writes the found days in
 * code page 932 and reads the file back, so the days shown come from the file unless the write
 * fails. CalendarGrid only reads a fixed list of days. DoubleClickDate turns the grid's date text
 * back into a date by putting the year in front of it.
 */
#include "windowlogic/calendar/Schedule.h"

#include <algorithm>

#include "core/AtomicFile.h"
#include "core/MeetingLabels.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

// Sort key for ScheduleFileText: the date's year-month-day text read as an integer, so keys
// compare as the dates do.
std::int32_t DateKey(DateTime d) { return clsCommon::GetLong(FormatYmd(d)); }

}  // namespace

std::optional<ScheduleDay> ScheduleDayFrom(DateTime day, std::span<const KaisaiRecord> meetings) {
  ScheduleDay entry;
  entry.date = day.DatePart();
  bool any = false;
  // Bounded by both sizes, so records past the third are ignored; the slot index k is kept, so
  // meeting k lands in slot k even when an earlier record is undated.
  for (std::size_t k = 0; k < meetings.size() && k < entry.meetings.size(); ++k) {
    const KaisaiRecord& r = meetings[k];
    if (r.Date.IsEmpty()) continue;
    entry.meetings[k] = {r.Course, r.Kai, r.Nichi};
    // A dated meeting with course 0 is still copied, but only a course above 0 makes the day worth
    // an entry.
    any = any || r.Course > 0;
  }
  if (!any) return std::nullopt;
  return entry;
}

std::string ScheduleLine(const ScheduleDay& day) {
  std::string line = FormatYmdSlash(day.date);
  for (const ScheduleMeeting& m : day.meetings) {
    if (m.course <= 0) continue;
    // Slots with course 0 or below are skipped, so gaps close up on a round trip: slot 0 empty and
    // slot 1 {57,10,1} write ",571001", which reads back into slot 0.
    line += "," + FormatZeroPad(m.course, 2) + FormatZeroPad(m.kai, 2) + FormatZeroPad(m.nichi, 2);
  }
  return line;
}

std::optional<ScheduleDay> ParseScheduleLine(std::string_view line) {
  // A line without a comma (a bare date, a blank line) is rejected before any splitting.
  if (line.find(',') == std::string_view::npos) return std::nullopt;
  std::vector<std::string> pieces;
  const std::int32_t n = clsCommon::SeparateString(line, pieces, ",");
  // A trailing comma, as in "2007/03/13,", still splits into two fields and passes.
  if (n < 2) return std::nullopt;
  const std::optional<DateTime> date = DateTime::Parse(pieces[0]);
  if (!date || date->Serial() < 1.0) return std::nullopt;
  ScheduleDay day;
  day.date = date->DatePart();
  // Fields after the date fill the slots in order, up to kMaxMeetings. Each field is read as
  // 1-based digit pairs: "611203" gives course 61 from positions 1–2, kai 12 from 3–4 and nichi 3
  // from 5–6.
  for (std::int32_t j = 1; j < n && j <= kMaxMeetings; ++j) {
    const std::string& p = pieces[static_cast<std::size_t>(j)];
    day.meetings[static_cast<std::size_t>(j - 1)] = {clsCommon::GetLong(p, 1, 2), clsCommon::GetLong(p, 3, 2),
                                                     clsCommon::GetLong(p, 5, 2)};
  }
  return day;
}

std::string ScheduleFileText(std::vector<ScheduleDay> days) {
  // A stable sort keeps days with equal dates in their incoming order.
  std::stable_sort(days.begin(), days.end(),
                   [](const ScheduleDay& a, const ScheduleDay& b) { return DateKey(a.date) < DateKey(b.date); });
  std::string text;
  // CR LF follows every line, the last included.
  for (const ScheduleDay& d : days) text += ScheduleLine(d) + "\r\n";
  return text;
}

std::vector<ScheduleDay> ParseScheduleText(std::string_view text) {
  std::vector<ScheduleDay> days;
  for (std::string_view line : text::SplitLines(text)) {
    if (auto day = ParseScheduleLine(line)) days.push_back(*day);
  }
  return days;
}

std::filesystem::path ScheduleFilePath(const std::filesystem::path& folder, int year) {
  return folder / ("schedule" + FormatZeroPad(year, 4) + ".txt");
}

bool WriteScheduleFile(const std::filesystem::path& file, std::vector<ScheduleDay> days, std::string* error) {
  // With no days nothing is written, so a file left by an earlier run survives.
  if (days.empty()) return false;
  return WriteFileAtomic(file, text::EncodeCp932(ScheduleFileText(std::move(days))), error);
}

std::optional<std::vector<ScheduleDay>> ReadScheduleFile(const std::filesystem::path& file) {
  std::string bytes;
  // Any outcome other than a successful read, a missing file included, gives nullopt; the read is
  // capped at filelimit::kScheduleFile.
  if (ReadRegularFile(file, bytes, filelimit::kScheduleFile) != FileRead::Read) return std::nullopt;
  return ParseScheduleText(text::DecodeCp932(bytes));
}

ScheduleDayLoader LoaderOver(MeetingsReader read) {
  return [read = std::move(read)](DateTime day) -> std::optional<ScheduleDay> {
    // An empty reader makes every day "no day".
    if (!read) return std::nullopt;
    const std::optional<std::vector<KaisaiRecord>> meetings = read(day);
    if (!meetings) return std::nullopt;
    return ScheduleDayFrom(day, *meetings);
  };
}

ScheduleBuilder::ScheduleBuilder(int year, ScheduleDayLoader loader)
    : year_(year), loader_(std::move(loader)), first_(DateTime::FromDate(year, 1, 1)) {}

bool ScheduleBuilder::Step(int steps) {
  // next_ advances for skipped dates too, so Done comes after exactly 366 steps in any year.
  for (int i = 0; i < steps && next_ < kSteps; ++i, ++next_) {
    const DateTime d = first_.AddDays(next_);
    // In a common year, step 366 falls on 1 January of the next year and is skipped here, as is
    // every step when there is no loader.
    if (d.Year() != year_ || !loader_) continue;
    if (std::optional<ScheduleDay> day = loader_(d)) days_.push_back(*day);
  }
  return Done();
}

ShownYear FinishYear(int year, std::vector<ScheduleDay> found, const std::filesystem::path& scheduleFolder) {
  const std::filesystem::path file = ScheduleFilePath(scheduleFolder, year);
  ShownYear shown;
  // When nothing was found there is no write, and the read below shows whatever an earlier run
  // left.
  if (!found.empty()) {
    const std::string text = ScheduleFileText(std::move(found));
    std::string why;
    if (!WriteFileAtomic(file, text::EncodeCp932(text), &why)) {
      shown.error = ScheduleWriteErrorText(file, why);
      // The days shown are reparsed from the text that failed to be written, so they are sorted
      // and round-tripped exactly as a successful write would give, and never taken from the stale
      // file.
      shown.days = ParseScheduleText(text);  // as the file would have read
      return shown;
    }
  }
  // A missing or unreadable file shows as an empty list.
  shown.days = ReadScheduleFile(file).value_or(std::vector<ScheduleDay>{});
  return shown;
}

ShownYear ShowYear(int year, const ScheduleDayLoader& loader, const std::filesystem::path& scheduleFolder) {
  ScheduleBuilder builder(year, loader);
  builder.Step(ScheduleBuilder::kSteps);
  return FinishYear(year, builder.Days(), scheduleFolder);
}

std::string ScheduleWriteErrorText(const std::filesystem::path& file, std::string_view why) {
  return "開催日一覧 " + PathToUtf8(file) + " を書き込めません (" + std::string(why) +
         ")。表示は日付フォルダから読み直した開催日です。フォルダを書き込めるようにしてから開き直してください";
}

// Clamped at kFirstYear: 1901 gives 1900, and 1900 stays 1900.
int PreviousYear(int year) { return std::max(kFirstYear, year - 1); }

// Stops at currentYear: (2025, 2026) gives 2026, and (2026, 2026) stays 2026.
int NextYear(int year, int currentYear) { return year + 1 <= currentYear ? year + 1 : year; }

std::string YearText(int year) { return FormatZeroPad(year, 4); }

std::string CalendarDateText(DateTime date) { return date.Format("mm月dd日(aaa)"); }

std::string CalendarMeetingText(const ScheduleMeeting& m) {
  if (m.course <= 0) return {};
  return MeetingTitle(m.kai, m.course, m.nichi, MeetingTitleStyle::Day);
}

// Row 0 is the header and each day gets a row after it, but there are never fewer than
// kCalendarMinRows rows: 19 days give 20 rows, 25 days give 26.
int CalendarGrid::RowCount() const { return std::max(kCalendarMinRows, static_cast<int>(days_.size()) + 1); }

int CalendarGrid::ColumnWidth(int column) const { return column == 0 ? 100 : 90; }

Cell CalendarGrid::At(int row, int column) const {
  Cell cell;
  // Anything outside the grid is an empty cell, as GridSource asks.
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return cell;
  if (row == 0) {
    static const std::array<std::string, 4> header = {"日付", "コース1", "コース2", "コース3"};
    cell.text = header[static_cast<std::size_t>(column)];
    return cell;
  }
  const auto i = static_cast<std::size_t>(row - 1);
  // The padding rows beyond the last day stay empty.
  if (i >= days_.size()) return cell;
  const ScheduleDay& d = days_[i];
  cell.text =
      column == 0 ? CalendarDateText(d.date) : CalendarMeetingText(d.meetings[static_cast<std::size_t>(column - 1)]);
  return cell;
}

std::optional<DateTime> DoubleClickDate(int year, std::string_view column0Text) {
  // Cutting at "(" drops the weekday: "03月13日(火)" becomes "2007年03月13日". With no "(", find gives
  // npos and the whole text is kept, so the header "日付" yields text that does not parse.
  std::string_view cut = column0Text.substr(0, column0Text.find('('));
  const std::string text = YearText(year) + "年" + std::string(cut);
  const std::optional<DateTime> date = DateTime::Parse(text);
  if (!date || date->Serial() < 1.0) return std::nullopt;
  return date->DatePart();
}

}  // namespace velmora::windowlogic
