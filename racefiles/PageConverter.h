#pragma once
// What the race-card and results converters share: the data tree they work
// in, whether a converted page stays, why the last page was refused, and
// the steps of converting one race's saved page into its race file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"

namespace velmora {

class PageConverter {
 public:
  // Root of the per-date tree; the program folder's "Data" by default.
  void SetFolder(const std::filesystem::path& folder) { folder_ = folder; }
  const std::filesystem::path& Folder() const { return folder_; }
  // When true, the page stays on disk after a successful conversion.
  void SetLeftHtml(bool leftHtml) { leftHtml_ = leftHtml; }
  bool LeftHtml() const { return leftHtml_; }
  // Why the last page was refused; empty when it simply held nothing to
  // convert.
  const std::string& LastError() const { return error_; }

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
  // false. read(text) parses the page and checks it is the meeting's race
  // (false: the reason, when there is one, is logged with the page's name);
  // write() writes the race file; learn(slot) brings the meeting record up
  // to date; then the page goes unless LeftHtml. Until write() succeeds the
  // meeting record is not touched.
  bool ConvertPage(KaisaiRecord& meeting, int race, const std::function<bool(std::string_view)>& read,
                   const std::function<bool()>& write, const std::function<void(int)>& learn);

  const Environment& env_;
  clsLog log_;
  clsHorseRace horseRace_;
  std::filesystem::path folder_;
  bool leftHtml_ = false;
  std::string error_;

 private:
  std::string pageSuffix_;
  std::string procedure_;
};

}  // namespace velmora
