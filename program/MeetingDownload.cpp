#include "program/MeetingDownload.h"

#include <algorithm>
#include <vector>

#include "core/AtomicFile.h"
#include "spat4/SessionSetup.h"

namespace velmora {

void PrepareSession(const mMain& main, clsSPAT4& session) {
  SetUpSession(session, main.Settings,
               {main.Env().programFolder.DataFolder(main.Settings), main.Env().programFolder.SavedPages()});
}

bool DownloadMeetings(mMain& main, clsSPAT4& session) {
  PrepareSession(main, session);
  if (!session.Login()) return false;
  session.Logout();
  const int count = session.AnalyseKaisaiInfo();
  if (count <= 0) return false;
  std::vector<KaisaiRecord> meetings;
  for (int i = 0; i < std::min(count, kMaxMeetings); ++i) meetings.push_back(session.GetKaisai(i));
  session.SaveKaisaiInfo(meetings);
  session.CheckFileState(meetings);
  main.Settings.LastDate = meetings[0].Date;
  main.Meetings().Replace(meetings);
  return true;
}

}  // namespace velmora
