// velmora-cli archive: a day's folder packed as spat4_yyyymmdd.lzh in the
// archive folder's year folder, as the day archive of the main window and
// of time-event action 8 does it.
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "core/AtomicFile.h"
#include "program/VelmoraEventActions.h"
#include "program/mMain.h"

namespace velmora::cli {

int RunArchive(CliContext& context, const std::vector<std::string>& args) {
  std::optional<DateTime> date;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--date" && i + 1 < args.size()) {
      date = ParseCliDate(args[++i], context.env.clock);
      if (!date) return context.Fail("not a date: " + args[i] + " (YYYY-MM-DD or today)", kExitUsage);
    } else {
      return context.Fail("archive: unknown argument " + args[i], kExitUsage);
    }
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  // Without --date: the first meeting of the table, as the main window's button.
  const DateTime day = date ? *date : m.Meetings()[0].Date;
  if (day.IsEmpty()) {
    return context.Fail((m.MeetingFileError().empty() ? "no meeting table to archive" : m.MeetingFileError()) +
                        "; give --date YYYY-MM-DD");
  }
  const std::optional<std::filesystem::path> archive = ArchiveDayFolder(context.env, m.Settings, day);
  if (!archive) {
    return context.Fail(
        "nothing archived for " + day.Format("yyyy/mm/dd") + ": no files in " +
        PathToUtf8(m.Env().programFolder.DataFolder(m.Settings) / day.Format("yyyy") / day.Format("mm月dd日")) +
        " (see the log)");
  }
  context.out << PathToUtf8(*archive) << "\n";
  return kExitOk;
}

}  // namespace velmora::cli
