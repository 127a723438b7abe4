#pragma once
// What one download pass did, and why: whether it ran (refused while
// another pass ran, or the login failed, with what the user was told), how
// many of the requested race downloads were converted, how many pages were
// asked for and answered, and what each of the others came to (the
// session's FetchResult). The pass returns it; the headless tool prints it
// and the windows tell the user from it.

#include <string>
#include <string_view>
#include <vector>

#include "core/RaceFileKind.h"
#include "spat4/FetchResult.h"

namespace velmora {

struct DownloadFailure {
  int meeting = 0;  // index in the meeting table
  int race = 0;     // 1..12
  RaceFileKind kind = RaceFileKind::Odds;
  FetchResult result;  // why it failed; Cancelled for a download the cancel left out
};

struct DownloadSummary {
  bool refused = false;   // nothing was done: another pass was running, or another process writes the folder
  bool folderBusy = false;  // refused because another process writes the program folder
  std::string refusal;      // refused: why, as the user is told
  bool loggedIn = false;  // false: the login failed, nothing was fetched
  std::string loginFailure;  // the login failed: what happened and what to do (as the pass told it)
  bool cancelled = false;
  int requested = 0;       // race downloads asked for (race card, results, odds of a race: one each)
  int converted = 0;       // of those, converted into their race file
  int pagesRequested = 0;  // pages asked for (the odds menus not counted)
  int pagesAnswered = 0;   // of those, answered by the site (error pages included)
  std::vector<DownloadFailure> failures;

  // The pass ran: not refused, and the login succeeded (single races may
  // still have failed).
  bool Ran() const { return !refused && loggedIn; }
  bool AllConverted() const { return Ran() && !cancelled && converted == requested; }
};


// Logged (and said by the headless tool) when a pass is asked for while one runs.
inline constexpr std::string_view kPassRunningText = "ダウンロード中のため、新しいダウンロードは行いません";

}  // namespace velmora
