#include "spat4/SessionSetup.h"

namespace velmora {

void SetUpSession(clsSPAT4& session, const Settings& settings, const SessionFolders& folders) {
  session.SetMemberID(settings.ID);
  session.SetMemberBirthday(settings.Birth);
  session.SetLeftHtml(settings.Option4);

  // Folders.
  session.SetFolder(folders.data);
  session.SetTemporaryFolder(folders.temporary);
}

}  // namespace velmora
