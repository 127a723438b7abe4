// velmora-cli calendar: the meeting calendar's year (frmSelect) without
// windows, from the same code: the day folders of the year are read, the
// yearly schedule file is written and read back, and one line is printed
// per meeting day: the date, then each meeting as 第N回<course>N日.
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliSelection.h"
#include "core/clsCommon.h"
#include "program/MeetingDays.h"
#include "program/mMain.h"
#include "windowlogic/calendar/Schedule.h"

namespace velmora::cli {

int RunCalendar(CliContext& context, const std::vector<std::string>& args) {
  const int currentYear = context.env.clock.Today().Year();
  int year = currentYear;
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--year"}, {}, a, error)) return context.Usage(error);
  if (const auto text = a.Get("--year")) {
    year = clsCommon::GetLong(*text);
    if (text->size() != 4 || year < windowlogic::kFirstYear || year > currentYear) {
      return context.Usage(BadValueText(
          "--year", *text,
          std::to_string(windowlogic::kFirstYear) + "～" + std::to_string(currentYear) + " の西暦年 (4桁)"));
    }
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp(mMain::Leftovers::Keep);  // reads only
  std::vector<std::string> damaged;
  windowlogic::ShownYear shown = windowlogic::ShowYear(year, windowlogic::LoaderOver(MeetingDayReaderOf(m, &damaged)),
                                                       ScheduleFolder(context.env));
  const windowlogic::CalendarGrid grid(std::move(shown.days));
  // The days that could be read are shown; a damaged day's file, or a
  // schedule file that could not be written, is named and makes the
  // command fail.
  if (!shown.error.empty()) damaged.push_back(shown.error);
  auto finish = [&] {
    for (std::size_t i = 0; i + 1 < damaged.size(); ++i) context.err << "velmora-cli: " << damaged[i] << "\n";
    return damaged.empty() ? kExitOk : context.Fail(damaged.back());
  };
  if (grid.Days().empty()) {
    context.out << windowlogic::YearText(year) << "年の開催日はありません\n";
    return finish();
  }
  for (int row = 1; row <= static_cast<int>(grid.Days().size()); ++row) {
    std::string line = windowlogic::YearText(year) + "年" + grid.Text(row, 0);
    for (int column = 1; column < grid.ColumnCount(); ++column) {
      if (std::string cell = grid.Text(row, column); !cell.empty()) line += "  " + cell;
    }
    context.out << line << "\n";
  }
  return finish();
}

}  // namespace velmora::cli
