/*
 * Runs the meeting download through whatever component the factory makes. It then believes only
 * the KaisaiInfo.KAI it finds in dataFolder for the component's date, not the component's own
 * report.
 */
#include "automation/NankanApiDownload.h"

#include <algorithm>
#include <vector>

#include "core/clsLog.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora {

bool DownloadNankanKaisaiInfo(const Environment& env, const NankanApiFactory& create,
                              const std::filesystem::path& dataFolder, MeetingTable& meetings, DateTime& lastDate) {
  clsLog log(env);
  constexpr std::string_view kHeading = "DownloadNankanKaisaiInfo";
  std::unique_ptr<NankanApi> api = create ? create() : nullptr;
  if (!api) {
    log.WriteLog(kHeading, 0, "Nankan.apiを作成できません");
    return false;
  }
  api->SetBaseFolder(env.programFolder.Root());
  if (!api->DownloadKaisaiInfo()) {
    log.WriteLog(kHeading, 0, "開催情報を取得できませんでした");
    return false;
  }
  // Its result is ignored: missing race cards do not fail the action.
  api->DownloadAllRaceForm();
  const DateTime date = api->kaisaiDate();

  clsKaisaiInfo store(env);
  store.SetFolder(dataFolder);
  if (!store.LoadKaisaiInfo(date) || store.KaisaiNo() <= 0) {
    log.WriteLog(kHeading, 0, date.Format("yyyy/mm/dd") + "の開催情報を読み込めませんでした");
    return false;
  }
  std::vector<KaisaiRecord> loaded;
  // At most kMaxMeetings records are taken; KaisaiNo() > 0 above means meetings[0] exists below.
  for (int i = 0; i < std::min(store.KaisaiNo(), kMaxMeetings); ++i) loaded.push_back(store.GetKaisai(i));
  store.CheckFileState(loaded);
  meetings.Replace(loaded);
  lastDate = meetings[0].Date;
  return true;
}

}  // namespace velmora
