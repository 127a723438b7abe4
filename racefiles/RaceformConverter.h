#pragma once
// The race-card half of the page converter: turns the saved race-card page
// of one race (出馬表.htm in the day folder) into 出馬表.RF and brings the
// meeting record up to date with the field size, the scratched horses and
// the distance.
//
// The page is scanned with markers, upper-cased: the header cell (course,
// race number, distance, post time), the race name, and the horse table,
// whose bracket cells span the rows of their horses. A page that is broken
// (a horse number above 18 or listed twice, a table cut short) or that
// belongs to another race gives no file and leaves the meeting record as it
// was; the reason is logged under "AnalyseRaceform".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/HtmlBuffer.h"
#include "core/KaisaiRecord.h"
#include "core/RaceInfo.h"
#include "racefiles/PageConverter.h"

namespace velmora {

class RaceformConverter : public PageConverter {
 public:
  explicit RaceformConverter(const Environment& env);

  // Converts the saved race-card page of race 1..12 of the meeting. Ok
  // when the page held the race name and a whole horse table with at least
  // one horse and 出馬表.RF was written; then the race's Tou, Scratch (sixteen
  // "0"/"1") and Distance in the meeting record are set and, unless
  // LeftHtml, the page is deleted. Otherwise nothing changes and the result
  // says why.
  ConversionResult AnalyseRaceform(KaisaiRecord& meeting, int race);

  // Parses race-card page text (UTF-8, any letter case) into GetRaceInfo().
  // True when the race name and a whole horse table with at least one
  // horse were read; otherwise LastRefusal() says why (Broken, Empty,
  // NoRunners).
  bool AnalyseRaceformPage(std::string_view page);
  const RaceInfo& GetRaceInfo() const { return info_; }

  // The header cell's words: course (first word), "第N競走", "NＭ" and a
  // time of day. Words matching nothing are ignored.
  RaceInfo AnalyseRaceHeader(std::string_view header) const;
  // The horse table after its title cell; the number of horse names read
  // (0 when the first row is not the table's column header). Refuses the
  // page as Broken on a horse number above 18 or listed twice.
  std::int32_t AnalyseHorseTable(HtmlBuffer& buffer);
  // Writes 出馬表.RF from GetRaceInfo(), replacing the old file whole;
  // false (logged under "OutputRaceform", refused as NotWritten) when it
  // cannot be written.
  bool OutputRaceform();

  std::filesystem::path RaceformPath() const;

 private:
  bool ReadHorseRow(HtmlBuffer& row, std::int32_t waku, std::int32_t& count);
  bool TakeMeeting(const KaisaiRecord& meeting, int race);

  RaceInfo info_;
};

}  // namespace velmora
