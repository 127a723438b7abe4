#include "racefiles/PageConverter.h"

#include <system_error>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/clsCommon.h"

namespace velmora {

PageConverter::PageConverter(const Environment& env, std::string_view pageSuffix, std::string_view procedure)
    : env_(env), log_(env), folder_(env.programFolder.DefaultData()), pageSuffix_(pageSuffix), procedure_(procedure) {}

std::filesystem::path PageConverter::PagePath(const KaisaiRecord& meeting, int race) const {
  return RaceFilePath(folder_, meeting.Date, meeting.Course, race, pageSuffix_);
}

bool PageConverter::ConvertPage(KaisaiRecord& meeting, int race, const std::function<bool(std::string_view)>& read,
                                const std::function<bool()>& write, const std::function<void(int)>& learn) {
  error_.clear();
  if (!KaisaiRecord::IsRace(race)) return false;
  const std::filesystem::path page = PagePath(meeting, race);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) return false;
  if (!read(clsCommon::LoadFile(page))) {
    if (!error_.empty()) log_.WriteLog(procedure_, 0, PathToUtf8(page.filename()) + ":" + error_);
    return false;
  }
  if (!write()) return false;
  learn(KaisaiRecord::Slot(race));
  if (!leftHtml_) std::filesystem::remove(page, ec);
  return true;
}

}  // namespace velmora
