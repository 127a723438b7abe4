#include "program/MeetingDownload.h"

#include "core/AtomicFile.h"
#include "spat4/SessionSetup.h"

namespace velmora {

void PrepareSession(const mMain& main, clsSPAT4& session) {
  SetUpSession(session, main.Settings, {PathFromUtf8(main.Settings.Data), main.Env().programFolder / "spat4"});
}

bool DownloadMeetings(mMain& main, clsSPAT4& session) {
  PrepareSession(main, session);
  if (!session.Login()) return false;
  session.Logout();
  const int count = session.AnalyseKaisaiInfo();
  if (count <= 0) return false;
  main.KaisaiTable.fill(KaisaiRecord{});
  for (int i = 0; i < count; ++i) main.KaisaiTable[static_cast<std::size_t>(i)] = session.GetKaisai(i);
  main.KaisaiCount = count;
  session.SaveKaisaiInfo(main.KaisaiTable);
  main.Settings.LastDate = main.KaisaiTable[0].Date;
  session.CheckFileState(main.KaisaiTable);
  return true;
}

}  // namespace velmora
