#pragma once
// The results half of the page converter: turns the saved results page of
// one race (成績.htm in the day folder) into 成績.SEI and brings the race's
// scratch string and distance in the meeting record up to date.
//
// The page is scanned with markers, upper-cased: the header cell (date,
// distance, weather, going), one row per horse (finish, number, name,
// jockey, time or margin), and the payout block: a header row naming the
// bet type of each column, one small table of combinations and amounts per
// column, and the refund (返還) row that closes the block. A page whose
// results are not final, that holds no payout, that is broken (a horse
// number above 18, a payout beyond its type's slots or before the first
// column, a block cut short), that does not hang together (ResultCheck.h)
// or that belongs to another day, course or race gives no file
// and leaves the meeting record as it was; broken pages are logged under
// "AnalyseSeiseki".

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/HtmlBuffer.h"
#include "core/KaisaiRecord.h"
#include "core/RaceResult.h"
#include "racefiles/PageConverter.h"
#include "racefiles/RaceClaim.h"

namespace velmora {

class SeisekiConverter : public PageConverter {
 public:
  explicit SeisekiConverter(const Environment& env);

  // Converts the saved results page of race 1..12 of the meeting. Ok when
  // the page yielded at least one payout and 成績.SEI was written; then the
  // race's Scratch (sixteen "0"/"1": "1" for a horse that did not finish)
  // and Distance in the meeting record are set and, unless LeftHtml, the
  // page is deleted. Otherwise nothing changes and the result says why.
  ConversionResult AnalyseSeiseki(KaisaiRecord& meeting, int race);

  // Parses results page text (UTF-8, any letter case) into GetRaceResult().
  // True when a whole payout block yielded at least one payout; otherwise
  // LastRefusal() says why (NotFinal, Broken, Empty).
  bool AnalyseSeisekiPage(std::string_view page);
  const RaceResult& GetRaceResult() const { return result_; }

  // The pieces of the page parse, open for tests.
  void AnalyseSeisekiHeader(std::string_view header);
  bool AnalyseResultRow(std::string_view row);
  // The payout block from its header row on; true when a payout was stored
  // and the block was read to its refund row.
  bool AnalysePayment(HtmlBuffer& buffer, std::string_view headerRow);
  // "01-02-03" from "1→2→3"; empty for "発売なし".
  static std::string MakePayNo(std::string_view text);
  void AnalysePayback(std::string_view text);

  // Whether the parsed results hang together (racefiles/ResultCheck.h);
  // false, refused as Broken, when they do not. fieldSize 0: not known.
  bool CheckResult(std::int32_t fieldSize);

  // Writes 成績.SEI from GetRaceResult() with Tou= fieldSize, replacing the
  // old file whole; false (logged under "OutputSeiseki", refused as
  // NotWritten) when it cannot be written.
  bool OutputSeiseki(std::int32_t fieldSize);

  std::filesystem::path SeisekiPath() const;

 private:
  using ColumnTypes = std::array<int, 6>;
  static void ReadColumnTypes(std::string_view row, ColumnTypes& types);
  bool StorePayment(int type, const std::string& combination, std::string_view amount);
  bool StorePaymentCell(HtmlBuffer& buffer, int column, const ColumnTypes& types, const std::string& combination,
                        bool& stored);
  bool TakeMeeting(const KaisaiRecord& meeting, int race);

  RaceResult result_;
  RaceClaim claim_;  // the course and race the header names
};

}  // namespace velmora
