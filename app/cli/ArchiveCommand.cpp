// velmora-cli archive: a day's folder packed as spat4_yyyymmdd.lzh in the
// archive folder's year folder, as the day archive of the main window and
// of time-event action 8 does it.
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "program/ActionMessages.h"
#include "program/VelmoraEventActions.h"
#include "program/mMain.h"

namespace velmora::cli {

int RunArchive(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date"}, {}, a, error)) return context.Usage(error);
  std::optional<DateTime> date;
  if (const auto text = a.Get("--date")) {
    date = ParseCliDate(*text, context.env.clock);
    if (!date) return context.Usage(BadValueText("--date", *text, kDateExpected));
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  // Without --date: the first meeting of the table, as the main window's button.
  const DateTime day = date ? *date : m.Meetings()[0].Date;
  if (day.IsEmpty()) {
    return context.Fail((m.MeetingFileError().empty() ? ArchiveText(false, {}) : m.MeetingFileError()) +
                        "\n(--date YYYY-MM-DD で日付を指定できます)");
  }
  const std::optional<std::filesystem::path> archive = ArchiveDayFolder(context.env, m.Settings, day);
  if (!archive) {
    const std::filesystem::path path = m.Env().programFolder.ArchiveFolder(m.Settings) / day.Format("yyyy") /
                                       ("spat4_" + day.Format("yyyymmdd") + ".lzh");
    return context.Fail(ArchiveText(false, path));
  }
  context.out << PathToUtf8(*archive) << "\n";
  return kExitOk;
}

}  // namespace velmora::cli
