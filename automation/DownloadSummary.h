#pragma once
// What one download pass did: how many of the requested race downloads were
// converted, how many pages were asked for and answered, and why each of
// the others failed. The pass fills it; the headless tool prints it.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class DownloadKind { Raceform, Seiseki, Odds };

enum class DownloadFailureCause {
  NoAnswer,      // a page did not arrive (no answer, cut short, empty, time-out)
  Refused,       // the site answered with its error or service-stopped page, or an HTTP error
  NotConverted,  // the pages arrived but gave no race file (results not final, broken page)
  Cancelled,     // the pass was cancelled before or during this download
};

struct DownloadFailure {
  int meeting = 0;  // index in the meeting table
  int race = 0;     // 1..12
  DownloadKind kind = DownloadKind::Odds;
  DownloadFailureCause cause = DownloadFailureCause::NoAnswer;
  std::string detail;  // the HTTP client's reason, when there is one
};

struct DownloadSummary {
  bool refused = false;   // another pass was running: nothing was done
  bool loggedIn = false;  // false: the login failed, nothing was fetched
  bool cancelled = false;
  int requested = 0;       // race downloads asked for (race card, results, odds of a race: one each)
  int converted = 0;       // of those, converted into their race file
  int pagesRequested = 0;  // pages asked for (the odds menus not counted)
  int pagesAnswered = 0;   // of those, answered by the site (error pages included)
  std::vector<DownloadFailure> failures;

  bool AllConverted() const { return !refused && loggedIn && !cancelled && converted == requested; }
};

// "race card", "results", "odds"; and a sentence for a cause.
std::string_view DownloadKindName(DownloadKind kind);
std::string DescribeDownloadFailure(const DownloadFailure& failure);

}  // namespace velmora
