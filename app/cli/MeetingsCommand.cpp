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

void PrintTable(std::ostream& out, const mMain& m) {
  if (m.Meetings().Count() == 0) {
    out << "no meetings\n";
    return;
  }
  for (int i = 0; i < m.Meetings().Count(); ++i) {
    const KaisaiRecord& r = m.Meetings()[i];
    out << "[" << i << "] " << r.Date.Format("yyyy年mm月dd日(aaa)") << " "
        << MeetingTitle(r, MeetingTitleStyle::Listing) << ", " << r.RaceNo << " races\n";
    for (int k = 1; k <= r.RaceNo && k <= kMaxRaces; ++k) {
      const int s = KaisaiRecord::Slot(k);
      out << "  " << std::setw(2) << k << "R " << r.StartTime[s].Format("hh:nn") << " " << std::setw(2) << r.Tou[s]
          << "頭 " << SaleText(r.Sale[s]) << "  " << r.Name[s] << "\n";
    }
  }
}

}  // namespace

std::string LoginFailureText(const clsSPAT4& s) {
  switch (s.LastLoginFailure()) {
    case LoginFailure::Unreachable:
      return "the SPAT4 site did not answer: " + s.LastNetworkFailure();
    case LoginFailure::ServiceStopped:
      return "SPAT4 is stopped or outside its service hours (saved as Error.htm)";
    case LoginFailure::NoAnswer:
      return "the login got no answer: " + s.LastNetworkFailure();
    case LoginFailure::NoMeeting:
      return "the login was refused or the site named no meeting (check ID and birth date)";
    case LoginFailure::BadMemberID:
      return "the subscriber number in the settings file has more than 8 digits (velmora-cli settings --login)";
    case LoginFailure::Redirected:
      return "the login was stopped: " + s.LastNetworkFailure();
    case LoginFailure::None:
      break;
  }
  return "the login failed";
}

int RunMeetings(CliContext& context, const std::vector<std::string>& args) {
  bool download = false;
  std::optional<DateTime> date;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--download") {
      download = true;
    } else if (args[i] == "--date" && i + 1 < args.size()) {
      date = ParseCliDate(args[++i], context.env.clock);
      if (!date) return context.Fail("not a date: " + args[i] + " (YYYY-MM-DD or today)", kExitUsage);
    } else {
      return context.Fail("meetings: unknown argument " + args[i], kExitUsage);
    }
  }
  if (download && date) return context.Fail("meetings: --download fetches today's meetings; drop --date", kExitUsage);
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (download) {
    if (m.Settings.ID == 0 || m.Settings.Birth.IsEmpty())
      return context.Fail("no subscriber number or birth date set (velmora-cli settings --login)");
    clsSPAT4 session(context.env, context.site);
    if (!DownloadMeetings(m, session)) return context.Fail(LoginFailureText(session));
    m.SaveSettings();
  } else if (std::string error; date && !LoadDay(m, *date, error)) {
    return context.Fail(error);
  } else if (!m.MeetingFileError().empty()) {
    return context.Fail(m.MeetingFileError());
  }
  PrintTable(context.out, m);
  return kExitOk;
}

}  // namespace velmora::cli
