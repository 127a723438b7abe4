/*
 * Wires the main window's available actions to the application code. One `clsSPAT4` is created on
 * first use and passed to every meeting download. Reconversion converts the saved pages of meeting
 * 0 for all race numbers, of the one kind asked for.
 */
#include "ui/AppActions.h"

#include "app/MeetingDownload.h"
#include "app/Reconversion.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

AppActions::AppActions(mMain& main, const SiteConfig& site) : main_(main), site_(site) {}

AppActions::~AppActions() = default;

bool AppActions::IsAvailable(MainAction action) const {
  return action == MainAction::DownloadMeetings || action == MainAction::Reconvert;
}

clsSPAT4& AppActions::Session() {
  // Created lazily and then reused, so every download goes through the same session object.
  if (!session_) session_ = std::make_unique<clsSPAT4>(main_.Env(), site_);
  return *session_;
}

ActionResult AppActions::DownloadMeetings() { return ActionResult::Of(velmora::DownloadMeetings(main_, Session())); }

// Every race number of meeting 0, whatever its race count; the results of
// the conversions are not reported (an information box follows).
ActionResult AppActions::Reconvert(ReconvertKind kind) {
  ConversionRequest request;
  // Asks for races 1 through `kMaxRaces`, for example 1..12 if the limit is 12.
  for (int r = 1; r <= kMaxRaces; ++r) request.races.push_back(r);
  request.kinds = kind == ReconvertKind::Raceform ? static_cast<int>(RaceFileKind::Raceform)
                  : kind == ReconvertKind::Odds   ? static_cast<int>(RaceFileKind::Odds)
                                                  : static_cast<int>(RaceFileKind::Seiseki);
  request.onlyWithPages = false;
  ConvertSavedPages(main_.Env(), main_.Settings, main_.KaisaiTable[0], request);
  // The action reports success whatever the conversions did.
  return ActionResult::Of(true);
}

}  // namespace velmora
