#pragma once
// The race data store: loads one race's three files — race card 出馬表.RF,
// odds オッズ.ODD, results 成績.SEI — and hands out copies of the records to
// the exporters, the automation and the windows. Every user of race data
// keeps its own store; the store never writes files.
//
// Odds are not read again while the loaded race is current: the same
// meeting (date and course), race and time index, and a file whose Update
// stamp is not at least a whole minute newer than the loaded one.

#include <filesystem>
#include <optional>
#include <string>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/RaceDataSource.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"
#include "racefiles/OddsPools.h"

namespace velmora {

class RaceDataStore final : public RaceDataSource {
 public:
  explicit RaceDataStore(const Environment& env);

  // Root of the data tree.
  void SetFolder(const std::filesystem::path& folder) override { folder_ = folder; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Every load says what it came to (core/RaceFileLoad.h). A file that
  // stops before its end is CutShort with the line, or Empty when nothing
  // was read before it; a damaged file (racefiles/RaceFileCheck.h) is not
  // read at all: Damaged, the record stays cleared, and the detail names
  // the file and line.
  //
  // Ok when at least one horse entry was read. The record is cleared
  // first (and stays cleared when the file is missing).
  RaceFileLoad LoadRaceform(const KaisaiRecord& meeting, std::int32_t race) override;
  // Ok when odds are available: already loaded and current, or read now
  // with a value above 0. A missing file leaves the loaded odds as they were.
  RaceFileLoad LoadOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex) override;
  RaceFileLoad LoadOdds(const KaisaiRecord& meeting, std::int32_t race) { return LoadOdds(meeting, race, 0); }
  // Ok when the file holds at least one payout.
  RaceFileLoad LoadSeiseki(const KaisaiRecord& meeting, std::int32_t race) override;

  bool IsOddsLoaded(const KaisaiRecord& meeting, int race, int timeIndex) const;
  void ClearOdds();
  // The next LoadOdds reads its file again, even one rewritten within the
  // minute of the odds held (a window that was told of a newer file).
  void Forget() { loadedMeeting_ = KaisaiRecord{}; }

  // Copies of the loaded records; the three-horse tables are this store's own.
  void GetRaceInfo(RaceInfo& out) const override { out = raceInfo_; }
  void GetRaceResult(RaceResult& out) const override { out = raceResult_; }
  void GetTanFukuWakuOdds(TanFukuWakuOdds& out) const override { out = odds_.TanFukuWaku; }
  void GetUmarenOdds(UmarenOdds& out) const override { out = odds_.Umaren; }
  void GetWideOdds(WideOdds& out) const override { out = odds_.Wide; }
  void GetUmatanOdds(UmatanOdds& out) const override { out = odds_.Umatan; }
  void GetSanrenpukuOdds(SanrenpukuOdds& out) const override { out = odds_.Sanrenpuku; }
  void GetSanrentanOdds(SanrentanOdds& out) const override { out = odds_.Sanrentan; }
  const RaceInfo& RaceCard() const { return raceInfo_; }
  const RaceResult& Results() const { return raceResult_; }
  const RaceOdds& Odds() const { return odds_; }
  // When each pool of the loaded odds was fetched, as the pool file beside
  // the odds file says (racefiles/OddsPools.h); nullopt when there is none
  // of that odds file.
  const std::optional<OddsPoolTimes>& PoolTimes() const { return poolTimes_; }

  // The Update stamps of the last files read; now when none was read.
  DateTime UpdateOdds() const override { return StampOrNow(oddsStamp_); }
  DateTime UpdateRaceform() const override { return StampOrNow(raceformStamp_); }
  DateTime UpdateSeiseki() const override { return StampOrNow(seisekiStamp_); }

  // The race file of a race ("出馬表.RF", "オッズ.ODD", "成績.SEI"), found
  // without regard to letter case; empty when it does not exist.
  std::filesystem::path RaceFile(const KaisaiRecord& meeting, int race, std::string_view suffix) const;

 private:
  DateTime StampOrNow(DateTime stamp) const { return stamp.Serial() > 0 ? stamp : env_.clock.Now(); }
  // The load of a file refused as damaged (logged) when `problem` is not
  // empty; nullopt otherwise.
  std::optional<RaceFileLoad> Damaged(const std::filesystem::path& file, const std::string& problem,
                                      std::string_view operation);
  // What a read that returned `read` with `error` came to.
  static RaceFileLoad ReadOutcome(const std::filesystem::path& file, bool read, const std::string& error);

  const Environment& env_;
  mutable clsLog log_;
  clsHorseRace horseRace_;
  std::filesystem::path folder_;
  RaceInfo raceInfo_;
  RaceResult raceResult_;
  RaceOdds odds_{};
  std::optional<OddsPoolTimes> poolTimes_;
  DateTime raceformStamp_;
  DateTime seisekiStamp_;
  DateTime oddsStamp_;
  KaisaiRecord loadedMeeting_;
  int loadedRace_ = 0;
  int loadedTimeIndex_ = 0;
};

}  // namespace velmora
