#pragma once
// Time-event action 9: the meeting information through the Nankan.api
// component. The component is created, pointed at the program folder, asked
// for the day's meetings and race cards; the KaisaiInfo.KAI it left for its
// date is then read from the data tree and becomes the meeting table.

#include <filesystem>

#include "automation/NankanApi.h"
#include "automation/TimeEventActions.h"
#include "core/Environment.h"
#include "core/MeetingTable.h"

namespace velmora {

// True when the meetings were obtained and loaded: the table then holds them
// (fresh records, file times refreshed) and lastDate is the first one's
// date. Otherwise (no component, a failure, no meeting in the file) the
// table and lastDate stay as they were.
bool DownloadNankanKaisaiInfo(const Environment& env, const NankanApiFactory& create,
                              const std::filesystem::path& dataFolder, MeetingTable& meetings, DateTime& lastDate);

}  // namespace velmora
