// The calendar's logic: schedule lines and file, the year built in steps,
// the grid, the year bounds and the double-click date.
#include "windowlogic/calendar/Schedule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora::windowlogic {
namespace {

// Fills the meeting slots from slot 0 in the order given; slots not given stay as
// ScheduleMeeting{}.
ScheduleDay Day(int y, int m, int d, std::vector<ScheduleMeeting> meetings) {
  ScheduleDay day;
  day.date = DateTime::FromDate(y, m, d);
  for (std::size_t k = 0; k < meetings.size(); ++k) day.meetings[k] = meetings[k];
  return day;
}

TEST(Schedule, LineExampleShowsTheDayAndBothMeetings) {
  const auto day = ParseScheduleLine("2007/03/13,611203,571001");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->date, DateTime::FromDate(2007, 3, 13));
  EXPECT_EQ(day->meetings[0], (ScheduleMeeting{61, 12, 3}));
  EXPECT_EQ(day->meetings[1], (ScheduleMeeting{57, 10, 1}));
  EXPECT_EQ(day->meetings[2], ScheduleMeeting{});
  // Row 1 holds the first day because row 0 is the header.
  const CalendarGrid grid({*day});
  EXPECT_EQ(grid.Text(1, 0), "03月13日(火)");
  EXPECT_EQ(grid.Text(1, 1), "第12回大井3日");
  EXPECT_EQ(grid.Text(1, 2), "第10回船橋1日");
  // The empty third slot shows as empty text, not as a title.
  EXPECT_EQ(grid.Text(1, 3), "");
  EXPECT_EQ(ScheduleLine(*day), "2007/03/13,611203,571001");
}

TEST(Schedule, ReadersSkipBadLinesAndExtraFields) {
  EXPECT_FALSE(ParseScheduleLine("2007/03/13"));
  EXPECT_TRUE(ParseScheduleLine("2007/03/13,"));  // an empty second field still counts as two
  EXPECT_FALSE(ParseScheduleLine("hello,611203"));
  EXPECT_FALSE(ParseScheduleLine(""));
  // Five meeting fields: only the first three are kept, so slot 2 gets "621101" and "561101" is
  // dropped.
  const auto many = ParseScheduleLine("2007/03/13,611203,571001,621101,561101");
  ASSERT_TRUE(many);
  EXPECT_EQ(many->meetings[2], (ScheduleMeeting{62, 11, 1}));
  // The broken line and the blank line are dropped; the two good lines keep their order.
  const auto days = ParseScheduleText("2007/03/13,611203\r\nbroken\r\n\r\n2007/03/14,611204\r\n");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1].meetings[0].nichi, 4);
}

TEST(Schedule, FileIsSortedAndWrittenWithCrLf) {
  test::TempDir dir;
  const auto file = ScheduleFilePath(dir.path(), 2007);
  EXPECT_EQ(file.filename(), "schedule2007.txt");
  // No days means no file at all, not an empty one.
  EXPECT_FALSE(WriteScheduleFile(file, {}));
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(WriteScheduleFile(file, {Day(2007, 3, 14, {{61, 12, 4}}), Day(2007, 3, 13, {{61, 12, 3}, {57, 10, 1}})}));
  // The days were passed out of order; the file holds them sorted, with CR LF after each line.
  EXPECT_EQ(test::TempDir::Read(file), "2007/03/13,611203,571001\r\n2007/03/14,611204\r\n");
  const auto back = ReadScheduleFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 2u);
  // A missing file gives nullopt rather than an empty list.
  EXPECT_FALSE(ReadScheduleFile(dir / "schedule1999.txt"));
  // Only the temporary file of the atomic write could be left beside it: none is.
  int files = 0;
  // Counts every entry in the folder; the schedule file alone gives 1.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(Schedule, DayFromMeetingsTakesOnlyMeetingsWithADate) {
  KaisaiRecord a;
  a.Date = DateTime::FromDate(2007, 3, 13);
  a.Course = 61;
  a.Kai = 12;
  a.Nichi = 3;
  KaisaiRecord undated;
  undated.Course = 57;
  // The second record has a course but no date, so it is ignored.
  const std::array<KaisaiRecord, 2> both{a, undated};
  const auto day = ScheduleDayFrom(a.Date, both);
  ASSERT_TRUE(day);
  EXPECT_EQ(ScheduleLine(*day), "2007/03/13,611203");
  const std::array<KaisaiRecord, 1> none{undated};
  // With only the undated record, the day has no entry.
  EXPECT_FALSE(ScheduleDayFrom(a.Date, none));
}

TEST(Schedule, BuilderWalksTheYearIn366StepsAndLeavesTheNextYearOut) {
  std::vector<DateTime> asked;
  ScheduleBuilder builder(2007, [&](DateTime d) -> std::optional<ScheduleDay> {
    asked.push_back(d);
    if (d.Day() == 1) return Day(d.Year(), d.Month(), 1, {{61, 1, 1}});
    return std::nullopt;
  });
  int slices = 0;
  while (!builder.Step(40)) ++slices;
  EXPECT_EQ(slices, 9);  // 366 steps in slices of 40
  // 2007 is a common year, so 365 dates are asked; step 366 (1 January 2008) is never asked.
  ASSERT_EQ(asked.size(), 365u);
  EXPECT_EQ(asked.front(), DateTime::FromDate(2007, 1, 1));
  EXPECT_EQ(asked.back(), DateTime::FromDate(2007, 12, 31));  // 2008/01/01 was step 366, not asked
  // The loader answers only on each month's 1st, so one day per month is found.
  EXPECT_EQ(builder.Days().size(), 12u);
  // In the leap year 2008, all 366 steps fall inside the year.
  ScheduleBuilder leap(2008, [&](DateTime) { return std::optional<ScheduleDay>{}; });
  asked.clear();
  leap.Step(ScheduleBuilder::kSteps);
  EXPECT_TRUE(leap.Done());
}

TEST(Schedule, ShowYearWritesTheFileAndKeepsAnOldOneWhenNothingIsFound) {
  test::TempDir dir;
  auto loader = [](DateTime d) -> std::optional<ScheduleDay> {
    if (d == DateTime::FromDate(2007, 3, 13)) return Day(2007, 3, 13, {{61, 12, 3}});
    return std::nullopt;
  };
  // The first run finds one day and writes the file.
  ShownYear shown = ShowYear(2007, loader, dir.path());
  ASSERT_EQ(shown.days.size(), 1u);
  EXPECT_EQ(shown.error, "");
  // The day folder went away: the file of the earlier run is still shown.
  shown = ShowYear(
      2007, [](DateTime) { return std::optional<ScheduleDay>{}; }, dir.path());
  // The second run finds nothing, so nothing is written and the earlier file is read back.
  EXPECT_EQ(shown.days.size(), 1u);
  // An empty year without a file: nothing, no file.
  EXPECT_TRUE(ShowYear(2006, loader, dir.path()).days.empty());
  // With nothing found and no earlier file, no file is created.
  EXPECT_FALSE(std::filesystem::exists(ScheduleFilePath(dir.path(), 2006)));
}

// A schedule file that cannot be written is said, naming it, and the days
// shown are those just found, not the file an earlier run left.
TEST(Schedule, AScheduleFileThatCannotBeWrittenIsSaidAndNotShownStale) {
  // Three ways of making the write fail, each run in a fresh temporary folder.
  enum class Block { FolderAtTheFile, FileAtTheFolder, ReadOnlyFolder };
  const std::pair<const char*, Block> cases[] = {{"a folder in the file's place", Block::FolderAtTheFile},
                                                 {"a file in the folder's place", Block::FileAtTheFolder},
                                                 {"a read-only folder", Block::ReadOnlyFolder}};
  auto loader = [](DateTime d) -> std::optional<ScheduleDay> {
    if (d == DateTime::FromDate(2007, 3, 13)) return Day(2007, 3, 13, {{61, 12, 3}});
    if (d == DateTime::FromDate(2007, 3, 20)) return Day(2007, 3, 20, {{57, 10, 1}});
    return std::nullopt;
  };
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    const auto folder = dir.path() / "data";
    const auto file = ScheduleFilePath(folder, 2007);
    // A directory sits at the schedule file's own path.
    if (block == Block::FolderAtTheFile) std::filesystem::create_directories(file);
    // A plain file named "data" stands where the folder should be.
    if (block == Block::FileAtTheFolder) dir.Write("data", "x");
    if (block == Block::ReadOnlyFolder) {
      // Permission bits do not stop root, so this case is skipped for root.
      if (::geteuid() == 0) continue;                               // root writes anyway
      dir.Write("data/schedule2007.txt", "2007/01/02,611201\r\n");  // stale
      // The folder is left readable and enterable but not writable, so no file can be created in
      // it, while the stale file can still be read.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    const ShownYear shown = ShowYear(2007, loader, folder);
    // Write permission is given back before any assertion, so a failed ASSERT cannot leave a
    // folder the TempDir cleanup cannot remove.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    EXPECT_NE(shown.error.find("開催日一覧 " + PathToUtf8(file) + " を書き込めません"), std::string::npos)
        << shown.error;
    // The two days found now are shown, not the stale 2 January entry.
    ASSERT_EQ(shown.days.size(), 2u);
    EXPECT_EQ(shown.days[0], Day(2007, 3, 13, {{61, 12, 3}}));
    EXPECT_EQ(shown.days[1], Day(2007, 3, 20, {{57, 10, 1}}));
  }
}

TEST(Schedule, GridHasAtLeastTwentyRowsAndOneMorePerDayBeyond) {
  // An empty grid still has 20 rows, with the header in row 0.
  EXPECT_EQ(CalendarGrid().RowCount(), 20);
  EXPECT_EQ(CalendarGrid().Text(0, 0), "日付");
  EXPECT_EQ(CalendarGrid().Text(0, 3), "コース3");
  EXPECT_EQ(CalendarGrid().Text(5, 0), "");
  std::vector<ScheduleDay> days;
  for (int i = 0; i < 25; ++i) days.push_back(Day(2007, 4, i + 1, {{56, 1, 1}}));
  const CalendarGrid grid(days);
  EXPECT_EQ(grid.RowCount(), 26);
  EXPECT_EQ(grid.Text(25, 0), "04月25日(水)");
  // 19 days plus the header row make exactly the 20-row minimum.
  days.resize(19);
  EXPECT_EQ(CalendarGrid(days).RowCount(), 20);
  EXPECT_EQ(grid.ColumnWidth(0), 100);
  EXPECT_EQ(grid.ColumnWidth(3), 90);
}

TEST(Schedule, YearButtonsStopAt1900AndAtTheCurrentYear) {
  EXPECT_EQ(PreviousYear(1901), 1900);
  EXPECT_EQ(PreviousYear(1900), 1900);
  EXPECT_EQ(NextYear(2026, 2026), 2026);
  EXPECT_EQ(NextYear(2025, 2026), 2026);
  EXPECT_EQ(YearText(2007), "2007");
}

TEST(Schedule, DoubleClickNamesADayButNotTheHeaderOrAnEmptyRow) {
  EXPECT_EQ(DoubleClickDate(2007, "03月13日(火)"), DateTime::FromDate(2007, 3, 13));
  // The header's text names no date.
  EXPECT_FALSE(DoubleClickDate(2007, "日付"));
  EXPECT_FALSE(DoubleClickDate(2007, ""));
}

}  // namespace
}  // namespace velmora::windowlogic
