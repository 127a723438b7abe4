/*
 * Copies the user's login, page option, network limits and folders into a SPAT4 session, so every
 * owner that calls SetUpSession gets the same settings.
 */
#include "spat4/SessionSetup.h"

#include <algorithm>

namespace velmora {

namespace {

// Zero or below takes the fallback, anything else is capped: (0, 15, 120) gives 15 s and (500, 15,
// 120) gives 120 s.
std::chrono::seconds Bounded(std::int32_t seconds, std::int32_t fallback, std::int32_t max) {
  return std::chrono::seconds(seconds <= 0 ? fallback : std::min(seconds, max));
}

}  // namespace

NetworkLimits NetworkLimitsOf(const Settings& settings) {
  return {Bounded(settings.TimeOut1, 15, 120), Bounded(settings.TimeOut2, 30, 600)};
}

void SetUpSession(clsSPAT4& session, const Settings& settings, const SessionFolders& folders) {
  session.SetMemberID(settings.ID);
  session.SetMemberBirthday(settings.Birth);
  session.SetLeftHtml(settings.Option4);

  // Network: the idle limit stays the client's.
  const NetworkLimits limits = NetworkLimitsOf(settings);
  clsNet& net = session.Net();
  net.SetTimeouts(limits.connect, net.ReceiveTimeout());
  net.SetDeadline(limits.Deadline());

  // Folders.
  session.SetFolder(folders.data);
  session.SetTemporaryFolder(folders.temporary);
}

}  // namespace velmora
