// velmora-cli meetings: the meeting table of a date, or a fresh one from the site.
#include <iomanip>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/MeetingLabels.h"
#include "program/MeetingDownload.h"
#include "program/mMain.h"

namespace velmora::cli {
namespace {

// Sale code 1 is on sale, 2 is closed, and any other value shows "-".
const char* SaleText(std::int32_t sale) {
  switch (sale) {
    case 1:
      return "発売中";
    case 2:
      return "締切";
    default:
      return "-";
  }
}

// Lists each loaded meeting with its index, then one line per race: start time, runners, sale
// state and name.
void PrintTable(std::ostream& out, const mMain& m) {
  if (m.Meetings().Count() == 0) {
    out << "開催情報はありません\n";
    return;
  }
  for (int i = 0; i < m.Meetings().Count(); ++i) {
    const KaisaiRecord& r = m.Meetings()[i];
    out << "[" << i << "] " << r.Date.Format("yyyy年mm月dd日(aaa)") << " "
        << MeetingTitle(r, MeetingTitleStyle::Listing) << ", " << r.RaceNo << "レース\n";
    // Races stop at kMaxRaces even when RaceNo is larger, so the per-race arrays are never read
    // past their end.
    for (int k = 1; k <= r.RaceNo && k <= kMaxRaces; ++k) {
      const int s = KaisaiRecord::Slot(k);
      out << "  " << std::setw(2) << k << "R " << r.StartTime[s].Format("hh:nn") << " " << std::setw(2) << r.Tou[s]
          << "頭 " << SaleText(r.Sale[s]) << "  " << r.Name[s] << "\n";
    }
  }
}

}  // namespace

// With --download, it fetches today's meetings from the site and saves the settings. With --date,
// it loads that day. Otherwise it shows what StartUp loaded, failing if its meeting file had an
// error.
int RunMeetings(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date"}, {"--download"}, a, error)) return context.Usage(error);
  const bool download = a.Has("--download");
  std::optional<DateTime> date;
  if (const auto text = a.Get("--date")) {
    date = ParseCliDate(*text, context.env.clock);
    if (!date) return context.Usage(BadValueText("--date", *text, kDateExpected));
  }
  // The download is always for today, so a date cannot go with it.
  if (download && date) return context.Usage("--download は本日の開催情報を取得します。--date と一緒には使えません。");
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (download) {
    clsSPAT4 session(context.env, context.site);
    const MeetingDownloadResult result = DownloadMeetingsOf(m, session);
    if (!result.Ok()) return context.Fail(MeetingFailureText(result) + AccountHint(result.failure));
    // The settings are saved only after a successful download.
    m.SaveSettings();
  } else if (date && !LoadDay(m, *date, error)) {
    return context.Fail(error);
  } else if (!m.MeetingFileError().empty()) {
    return context.Fail(m.MeetingFileError());
  }
  PrintTable(context.out, m);
  return kExitOk;
}

}  // namespace velmora::cli
