#pragma once
// The odds converter: turns the saved odds pages of one race into odds
// tables and writes them as the race's オッズ.ODD (OddsFile.h), with a
// timeline snapshot when asked (Timeline.h).
//
// Pages lie in the day folder, named course + race "00R" + 単勝.htm (with
// 複勝), 枠複.htm (枠複 and 枠単), 馬連.htm, 馬単.htm, ワイド.htm, and
// 三連複NN.htm / 三連単NN.htm for each first horse NN.
//
// Every parser upper-cases its page and walks it marker by marker: at each
// step the marker of its set found first wins and is consumed with its cell,
// then the user interface gets a turn. Cells read as odds × 10; -1 is no
// value, -2 a horse or combination that is out (取消, 除外, "-").
//
// The converter owns all its tables, the three-horse ones included, so a
// conversion never changes what another part of the program shows.
//
// A page whose heading names another course, race or day than the race it
// was saved as is refused as another race's (RaceClaim.h).
//
// A page that cannot be converted (a horse number above 18, a column header
// outside 1..18 where a value is stored, a value the odds file cannot hold)
// ends the conversion: logged under "AnalyseOdds", no file, the meeting
// record unchanged.
//
// A pool none of whose pages is there (a download limited to other bet
// types) is carried over from the odds file being replaced, when that file
// is intact and of the same race; horses out since then are marked out in
// it. Beside an odds file with pools of different times the pool file
// (OddsPools.h) keeps when each pool was fetched, so a carried pool keeps
// its own time.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AtomicFile.h"
#include "core/BetType.h"
#include "core/Environment.h"
#include "core/HtmlBuffer.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"
#include "racefiles/ConversionResult.h"
#include "racefiles/OddsPools.h"
#include "racefiles/Timeline.h"

namespace velmora {

class OddsConverter {
 public:
  explicit OddsConverter(const Environment& env);

  // Root of the data tree; default: the program folder's Data folder.
  void SetFolder(const std::filesystem::path& folder);
  const std::filesystem::path& Folder() const { return folder_; }
  // False (default): converted pages are deleted once the odds file is written.
  void SetLeftHtml(bool value) { leftHtml_ = value; }
  bool LeftHtml() const { return leftHtml_; }
  // True: every odds file written is also kept as a timeline snapshot.
  void SetTimelineOdds(bool value) { timelineOdds_ = value; }
  bool TimelineOdds() const { return timelineOdds_; }

  // Selector 0: parses every page of the race that is present, writes the
  // odds file when all went well and then deletes the pages (unless
  // LeftHtml). Selector b (a BetType): parses only that type's pages, writes
  // and deletes nothing. Either way the race's Tou in the meeting record
  // becomes the field size the pages showed. Ok when the last parse found
  // odds (and, selector 0, the file was written); otherwise why not: NoPage
  // (no page at all, or no race 1..12), Empty (a bet type's pages held no
  // odds: the run stops there), Broken (a page that cannot be converted),
  // NotWritten.
  ConversionResult AnalyseOdds(KaisaiRecord& meeting, std::int32_t race, std::int32_t selector);
  // Writes オッズ.ODD from the tables (and the snapshot when TimelineOdds);
  // a failure is shown and logged under "OutputOdds", and its reason goes
  // to `why` when given.
  bool OutputOdds(const KaisaiRecord& meeting, std::int32_t race, WriteError* why = nullptr);

  // The tables of the last conversion.
  const RaceOdds& Odds() const { return odds_; }
  // When each pool of the last conversion was fetched, and which of them
  // came over from the odds file it replaced.
  const OddsPoolTimes& PoolTimes() const { return times_; }
  const std::array<bool, kOddsPools>& CarriedPools() const { return carried_; }

  // --- One page at a time (tests and fuzzers) ---------------------------------

  struct PageResult {
    bool ok = false;       // the parser's success flag
    std::int32_t tou = 0;  // field size, for 単勝, 馬連, 馬単 and ワイド
    std::string error;     // why the page cannot be converted; empty when it can
  };
  // Clears the tables the conversion loop clears when it reaches the type.
  void ClearBetType(std::int32_t betType);
  // Parses one page (UTF-8 text) of the kind: Tan for 単勝, Wakufuku for
  // 枠複, Umaren, Umatan, Wide, Sanrenpuku and Sanrentan (page = the first
  // horse). Other kinds parse nothing.
  PageResult AnalysePage(BetType kind, std::string_view page, std::int32_t firstHorse = 0);

  // --- Cells ----------------------------------------------------------------

  // The odds × 10 of a cell that reads as a number; -2 for 除外, 取消 or "-";
  // otherwise -1.
  static std::int32_t GetOddsValue(std::string_view cell);
  // A 複勝 range "1.2-1.5" as 12 and 15; both -1 when the first part is no
  // number. A single number is both ends; an upper part that is no number
  // is -1.
  static void GetOddsRange(std::string_view cell, std::int32_t& lower, std::int32_t& upper);

  // Day-folder paths of the race's pages and odds file.
  std::filesystem::path RaceFilePath(const KaisaiRecord& meeting, std::int32_t race, std::string_view suffix) const;

 private:
  bool RunBetType(KaisaiRecord& meeting, std::int32_t race, std::int32_t i, std::int32_t selector, bool& flag,
                  std::vector<std::filesystem::path>& parsed);
  bool ParseFile(std::string_view bytes, std::int32_t i, std::int32_t firstHorse, const KaisaiRecord& meeting,
                 std::int32_t race);
  // Throws when the page's heading names another course, race or day.
  void CheckPageRace(const HtmlBuffer& buffer, const KaisaiRecord& meeting, std::int32_t race) const;
  bool Parse(BetType kind, HtmlBuffer& page, std::int32_t firstHorse);
  void SetWideCell(std::int32_t x, std::int32_t y, std::string_view cell);

  // What the odds file being replaced holds, for the pools not fetched.
  struct Previous {
    RaceOdds odds;
    OddsPoolTimes times;
    std::int32_t tou = 0;
  };
  void TakePrevious(const KaisaiRecord& meeting, std::int32_t race);
  void CarryOver(const KaisaiRecord& meeting, std::int32_t race, OddsPool pool, bool& flag);
  void WritePoolFile(const KaisaiRecord& meeting, std::int32_t race, std::string_view oddsBytes);

  bool AnalyseTansho(HtmlBuffer& page);
  bool AnalyseWaku(HtmlBuffer& page);
  bool AnalyseUmaren(HtmlBuffer& page);
  bool AnalyseWide(HtmlBuffer& page);
  bool AnalyseUmatan(HtmlBuffer& page);
  bool AnalyseSanrenpuku(HtmlBuffer& page, std::int32_t p);
  bool AnalyseSanrentan(HtmlBuffer& page, std::int32_t p);

  const Environment& env_;
  clsLog log_;
  clsHorseRace horseRace_;
  Timeline timeline_;
  std::filesystem::path folder_;
  bool leftHtml_ = false;
  bool timelineOdds_ = false;
  RaceOdds odds_;
  std::int32_t tou_ = 0;  // the running field size of a conversion
  std::unique_ptr<Previous> previous_;
  bool previousTaken_ = false;  // the file being replaced was looked at
  DateTime now_;                // the fetch time of the pools converted now, to the second
  OddsPoolTimes times_;
  std::array<bool, kOddsPools> carried_{};
  bool freshWin_ = false;  // the 単勝 page was converted in this run
};

}  // namespace velmora
