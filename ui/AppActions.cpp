#include "ui/AppActions.h"

#include "app/MeetingDownload.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

AppActions::AppActions(mMain& main, const SiteConfig& site) : main_(main), site_(site) {}

AppActions::~AppActions() = default;

bool AppActions::IsAvailable(MainAction action) const { return action == MainAction::DownloadMeetings; }

clsSPAT4& AppActions::Session() {
  if (!session_) session_ = std::make_unique<clsSPAT4>(main_.Env(), site_);
  return *session_;
}

ActionResult AppActions::DownloadMeetings() { return ActionResult::Of(velmora::DownloadMeetings(main_, Session())); }

}  // namespace velmora
