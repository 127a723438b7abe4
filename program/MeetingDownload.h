#pragma once
// The meeting download of the main window's F1 (and of its question at
// start-up), shared with the headless tool: log in with the user's
// settings, log out, and make the meetings the site answered with the
// program's meeting table, saved as the day's KaisaiInfo.KAI.

#include "program/mMain.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

// Sets the session's member data and data folder from the settings.
void PrepareSession(const mMain& main, clsSPAT4& session);

// True when the login succeeded and the site named at least one meeting;
// the table, KaisaiInfo.KAI and LastDate are then up to date. A failed
// login changes nothing (the session's LastLoginFailure says why).
bool DownloadMeetings(mMain& main, clsSPAT4& session);

}  // namespace velmora
