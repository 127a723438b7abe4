#pragma once
// What one download pass did: how many of the requested race downloads were
// converted, how many pages were asked for and answered, and what each of
// the others came to (the session's FetchResult). The pass fills it; the
// headless tool prints it.

#include <string_view>
#include <vector>

#include "spat4/FetchResult.h"

namespace velmora {

enum class DownloadKind { Raceform, Seiseki, Odds };

struct DownloadFailure {
  int meeting = 0;  // index in the meeting table
  int race = 0;     // 1..12
  DownloadKind kind = DownloadKind::Odds;
  FetchResult result;  // why it failed; Cancelled for a download the cancel left out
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

// "出馬表", "成績", "オッズ".
std::string_view DownloadKindName(DownloadKind kind);

// Logged (and said by the headless tool) when a pass is asked for while one runs.
inline constexpr std::string_view kPassRunningText = "ダウンロード中のため、新しいダウンロードは行いません";

}  // namespace velmora
