/*
 * Finds the history database and imports the meeting table's day into it after a download pass,
 * reading the day's meeting file through ReadMeetingDay. A database that will not open and any
 * failed day are logged, not returned as errors.
 */
#include "program/HistoryUpdate.h"

#include "program/MeetingDays.h"

namespace velmora {

std::string HistoryDatabase(const mMain& main) {
  if (!main.Settings.HistoryDb.empty()) return main.Settings.HistoryDb;
  return history::DefaultHistoryUrl(main.Env().programFolder.Root());
}

history::ImportSummary UpdateHistoryAfterPass(mMain& main) {
  history::ImportSummary summary;
  const DateTime day = main.Meetings()[0].Date;
  if (main.Settings.HistoryUpdate != 1 || day.IsEmpty()) return summary;
  auto opened = history::OpenHistory(HistoryDatabase(main), history::Access::ReadWrite);
  if (!opened) {
    main.Log().WriteLog("UpdateHistory", 0, "履歴データベースを開けません: " + opened.status.message);
    return summary;
  }
  const Environment& env = main.Env();
  const std::filesystem::path data = env.programFolder.DataFolder(main.Settings);
  history::HistoryImport import(*opened.store, data, [&env, data](DateTime d, std::string* damage) {
    return ReadMeetingDay(env, data, d, damage);
  });
  // The range starts and ends on the same day, so only that day is imported.
  summary = import.Update(day, day);
  for (const history::DayReport& r : summary.days)
    if (r.outcome == history::DayOutcome::Failed)
      main.Log().WriteLog("UpdateHistory", 0, r.day.Format("yyyy-mm-dd") + ": " + r.message);
  return summary;
}

}  // namespace velmora
