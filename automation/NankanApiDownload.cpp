#include "automation/NankanApiDownload.h"

#include <algorithm>

#include "core/clsLog.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora {

bool DownloadNankanKaisaiInfo(const Environment& env, const NankanApiFactory& create,
                              const std::filesystem::path& dataFolder, TimeEventMeetings meetings, DateTime& lastDate) {
  clsLog log(env);
  constexpr std::string_view kHeading = "DownloadNankanKaisaiInfo";
  std::unique_ptr<NankanApi> api = create ? create() : nullptr;
  if (!api) {
    log.WriteLog(kHeading, 0, "Nankan.apiを作成できません");
    return false;
  }
  api->SetBaseFolder(env.programFolder);
  if (!api->DownloadKaisaiInfo()) {
    log.WriteLog(kHeading, 0, "開催情報を取得できませんでした");
    return false;
  }
  api->DownloadAllRaceForm();
  const DateTime date = api->kaisaiDate();

  clsKaisaiInfo store(env);
  store.SetFolder(dataFolder);
  if (!store.LoadKaisaiInfo(date) || store.KaisaiNo() <= 0) {
    log.WriteLog(kHeading, 0, date.Format("yyyy/mm/dd") + "の開催情報を読み込めませんでした");
    return false;
  }
  const int count = std::min(store.KaisaiNo(), kMaxMeetings);
  meetings.KaisaiTable.fill(KaisaiRecord{});
  for (int i = 0; i < count; ++i) meetings.KaisaiTable[static_cast<std::size_t>(i)] = store.GetKaisai(i);
  meetings.KaisaiCount = count;
  lastDate = meetings.KaisaiTable[0].Date;
  store.CheckFileState(meetings.KaisaiTable);
  return true;
}

}  // namespace velmora
