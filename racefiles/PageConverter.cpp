/*
 * Runs the shared steps of turning one race's saved page into its race file. The race number and
 * the page are checked, the page is loaded within its size limit, and the caller's read and write
 * steps run. Only after both succeed are learn and the page's removal run. Any refusal is returned
 * as a ConversionResult; read and write give their reason through Refuse, which stores it in
 * refusal_. A load failure is logged with the page name, as is a refusal from read when it is
 * Broken or OtherRace.
 */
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

bool PageConverter::Refuse(ConversionRefusal why, std::string detail) {
  refusal_ = ConversionResult::Refused(why, std::move(detail));
  return false;
}

ConversionResult PageConverter::ConvertPage(KaisaiRecord& meeting, int race,
                                            const std::function<bool(std::string_view)>& read,
                                            const std::function<bool()>& write, const std::function<void(int)>& learn) {
  // Clears the previous refusal, so a reason from an earlier page cannot be reported for this one.
  refusal_ = {};
  if (!KaisaiRecord::IsRace(race)) {
    Refuse(ConversionRefusal::NoPage, "レース番号が範囲外です(" + std::to_string(race) + ")");
    return refusal_;
  }
  const std::filesystem::path page = PagePath(meeting, race);
  std::error_code ec;
  // The error_code overload returns false instead of throwing when the page cannot be examined.
  if (!std::filesystem::is_regular_file(page, ec)) {
    Refuse(ConversionRefusal::NoPage, "保存されたページがありません");
    return refusal_;
  }
  std::string refused;
  // A non-empty `refused` is the loader's reason for not giving the text, for example a page over
  // the saved-page limit.
  const std::string text = clsCommon::LoadFile(page, filelimit::kSavedPage, &refused);
  if (!refused.empty()) {
    Refuse(ConversionRefusal::Broken, refused);
    log_.WriteLog(procedure_, 0, PathToUtf8(page.filename()) + ":" + refused);
    return refusal_;
  }
  if (!read(text)) {
    if (refusal_.Ok()) Refuse(ConversionRefusal::Empty, "");  // a step that did not say why
    // Only a broken page or one of another race is logged; an empty page is not.
    if (refusal_.refusal == ConversionRefusal::Broken || refusal_.refusal == ConversionRefusal::OtherRace)
      log_.WriteLog(procedure_, 0, PathToUtf8(page.filename()) + ":" + refusal_.detail);
    return refusal_;
  }
  if (!write()) {
    if (refusal_.Ok()) Refuse(ConversionRefusal::NotWritten, "");
    return refusal_;
  }
  // The meeting record is brought up to date only after the race file has been written.
  learn(KaisaiRecord::Slot(race));
  // The page is removed with an error code, so a failed removal does not stop the successful
  // result.
  if (!leftHtml_) std::filesystem::remove(page, ec);
  return {};
}

}  // namespace velmora
