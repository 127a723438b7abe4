#pragma once
// The user's settings copied into a SPAT4 session: who logs in (subscriber
// number and birth date), whether downloaded pages are kept (Option4), the
// network time-outs, and the folders the session works in. Every owner of a session (the meeting
// download, the download pass, the meeting component) sets it up here, so
// that a setting reaches them all alike; what belongs to one owner only
// (the odds mask of a pass, hiding the progress) the owner sets after.

#include <chrono>
#include <filesystem>

#include "core/Settings.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

// Where a session works, as its owner chooses the folders.
struct SessionFolders {
  std::filesystem::path data;       // the data tree (the session's Folder)
  std::filesystem::path temporary;  // the saved meeting page (TemporaryFolder)
};

// The network limits of the settings: TimeOut1 (接続ﾀｲﾑｱｳﾄ) is the connect
// time-out, TimeOut2 (受信ﾀｲﾑｱｳﾄ) how long the answer may take after it; a
// request as a whole ends after both (its deadline). A value of 0 or below
// takes the default (15 s, 30 s), one above the bound (120 s, 600 s) the
// bound: a typo must not let a request hang for hours.
struct NetworkLimits {
  std::chrono::seconds connect;
  std::chrono::seconds receive;
  std::chrono::seconds Deadline() const { return connect + receive; }
};
NetworkLimits NetworkLimitsOf(const Settings& settings);

void SetUpSession(clsSPAT4& session, const Settings& settings, const SessionFolders& folders);

}  // namespace velmora
