#pragma once
// オッズ.ODD, the odds file of one race: written by the odds converter from
// its tables, read back by the race data store.
//
// Code page 932, CR LF after every line and one more CR LF after the whole
// text, so the file ends with an empty line:
//
//   ;ベルモラ for SPAT4 オッズファイル Version 1.20
//   ;作成日:yyyy/mm/dd  hh:mm
//   [RaceInfo]
//   Date=yyyy/mm/dd  Course=61  RaceNo=5  Tou=12  Kaisai=0305  Name=<half-width>
//   Track=<code>  Distance=1400  StartTime=hh:mm  Scratch=0307 ("00": none)
//   Update=yyyy/mm/dd hh:mm                      (one key a line, this order)
//   [Odds]
//   ;単勝 #ODDS01=<flag>  one line of 16 fields, an empty line
//   ;複勝 #ODDS02=<flag>  lower line, upper line, an empty line
//   ;枠連 #ODDS03=<flag>  8 table lines, an empty line
//   ;枠単 #ODDS04=<flag>  8 table lines
//   ;馬連 #ODDS05=<flag>  16 table lines
//   ;ワイド #ODDS06=<flag> ;ワイドオッズ(下位) 16 lines ;ワイドオッズ(上位) 16 lines
//   ;馬単 #ODDS07=<flag>  16 table lines
//   ;３連複 #ODDS08=<a>   16 table lines of first horse a, for a = 1..Tou
//   ;３連単 #ODDS09=<a>   likewise
//
// A table line k is "kk:" and the fields of entries (k, 1), (k, 2), ... with
// no separators. A field is 6 characters (7 for ３連単): the odds × 10
// zero-padded, "------" for no value, "******" for a horse or combination
// that is out. A value a field cannot hold is written as no value (the
// converter never produces one). #ODDS01..07 carry a present flag (1/0),
// #ODDS08 and #ODDS09 the first horse of the block that follows.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"

namespace velmora {

class OddsFile {
 public:
  // The whole file as UTF-8 text. Race values come from the meeting
  // record's entry for `race` (Tou, Name, Track, Distance, StartTime,
  // Scratch); `now` gives the two stamps. Empty for a race outside 1..12.
  static std::string Build(const KaisaiRecord& meeting, std::int32_t race, const RaceOdds& odds, DateTime now);

  // Reads the odds sections of a file's text into `odds`, which the caller
  // has cleared (ClearOdds). True when any #ODDS key carried a value above
  // 0. A line the tables cannot take (a line number outside the table, a
  // first horse above 18) or a section cut short by the end of the text
  // ends the reading; what was read stays. `update`, when given, receives
  // the Update stamp when it reads as a date (1899/12/29 is replaced by
  // raceStartTime) and is left alone otherwise.
  static bool Read(std::string_view utf8Text, RaceOdds& odds, DateTime raceStartTime = {}, DateTime* update = nullptr);

  // The [RaceInfo] values that say which race a file is of.
  struct RaceHead {
    DateTime date;
    std::int32_t course = 0;
    std::int32_t raceNo = 0;
    std::int32_t tou = 0;
  };
  // Date, Course, RaceNo and Tou of the lines before [Odds]; nullopt when
  // one of them is missing or does not read.
  static std::optional<RaceHead> ReadRaceHead(std::string_view utf8Text);

  // The store's empty odds: every value and flag 0, then win, place,
  // 馬連, ワイド, 馬単 and both three-horse tables -1 for all 18 horses;
  // 枠連 and 枠単 stay 0 (every odds file carries both sections).
  static void ClearOdds(RaceOdds& odds);

  // The [RaceInfo] Update stamp of an odds file as the INI reader sees it;
  // 1899/12/29 is replaced by raceStartTime; 0 when it does not read as a
  // date or the file cannot be read.
  static DateTime GetOddsFileUpdate(const std::filesystem::path& file, DateTime raceStartTime);

  // Field k (from 1) of width `width`: its number, -1 when it holds "---",
  // -2 when it holds "***", otherwise 0.
  static std::int32_t GetOddsField(std::string_view line, int k, int width);
  // One field as written: the value zero-padded, or the dash or star form.
  static std::string FormatOddsField(std::int32_t value, int width);
};

}  // namespace velmora
