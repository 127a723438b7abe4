#pragma once
// What the race-card and results converters share: the data tree they work
// in, whether a converted page stays, why the last page was refused, and
// the steps of converting one race's saved page into its race file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"
#include "racefiles/ConversionResult.h"

namespace velmora {

class PageConverter {
 public:
  // Root of the per-date tree; the program folder's "Data" by default.
  void SetFolder(const std::filesystem::path& folder) { folder_ = folder; }
  const std::filesystem::path& Folder() const { return folder_; }
  // When true, the page stays on disk after a successful conversion.
  void SetLeftHtml(bool leftHtml) { leftHtml_ = leftHtml; }
  bool LeftHtml() const { return leftHtml_; }
  // Why the last page was refused; Ok when it was not.
  const ConversionResult& LastRefusal() const { return refusal_; }

  // The saved page of race `race` of the meeting.
  std::filesystem::path PagePath(const KaisaiRecord& meeting, int race) const;

 protected:
  // pageSuffix names the page after the race ("出馬表.htm"); a refused page
  // is logged under `procedure`.
  PageConverter(const Environment& env, std::string_view pageSuffix, std::string_view procedure);
  ~PageConverter() = default;
  PageConverter(const PageConverter&) = delete;
  PageConverter& operator=(const PageConverter&) = delete;

  // The steps of a conversion. Race 1..12 with its page present, else
  // NoPage. read(text) parses the page and checks it is the meeting's race;
  // write() writes the race file; learn(slot) brings the meeting record up
  // to date; then the page goes unless LeftHtml. Until write() succeeds the
  // meeting record is not touched. read and write give false after noting
  // why (Refuse); a broken page and one of another race are logged with the
  // page's name.
  ConversionResult ConvertPage(KaisaiRecord& meeting, int race, const std::function<bool(std::string_view)>& read,
                               const std::function<bool()>& write, const std::function<void(int)>& learn);

  // Notes why the page is refused; false, for the parser to return.
  bool Refuse(ConversionRefusal why, std::string detail);
  bool Broken(std::string detail) { return Refuse(ConversionRefusal::Broken, std::move(detail)); }
  bool IsBroken() const { return refusal_.refusal == ConversionRefusal::Broken; }

  const Environment& env_;
  clsLog log_;
  clsHorseRace horseRace_;
  std::filesystem::path folder_;
  bool leftHtml_ = false;
  ConversionResult refusal_;

 private:
  std::string pageSuffix_;
  std::string procedure_;
};

}  // namespace velmora
