#pragma once
// The user's settings copied into a SPAT4 session: who logs in (subscriber
// number and birth date), whether downloaded pages are kept (Option4), and
// the folders the session works in. Every owner of a session (the meeting
// download, the download pass, the meeting component) sets it up here, so
// that a setting reaches them all alike; what belongs to one owner only
// (the odds mask of a pass, hiding the progress) the owner sets after.

#include <filesystem>

#include "core/Settings.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

// Where a session works, as its owner chooses the folders.
struct SessionFolders {
  std::filesystem::path data;       // the data tree (the session's Folder)
  std::filesystem::path temporary;  // the saved meeting page (TemporaryFolder)
};

void SetUpSession(clsSPAT4& session, const Settings& settings, const SessionFolders& folders);

}  // namespace velmora
