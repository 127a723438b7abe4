#pragma once
// What the exporters read: one race's race card, results and odds, loaded
// from the race files of the data folder, and the Update stamps of those
// files. The race data store implements it; the exporters own a reference to
// one and reload it for every race, so the copies they take belong to them.
//
// Built on the core records alone, so that the store (racefiles) implements
// it and the exporters use it without either linking the other.

#include <cstdint>
#include <filesystem>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/RaceInfo.h"
#include "core/RaceFileLoad.h"
#include "core/RaceResult.h"

namespace velmora {

class RaceDataSource {
 public:
  virtual ~RaceDataSource() = default;

  // Root of the per-date tree the race files are read from.
  virtual void SetFolder(const std::filesystem::path& dataFolder) = 0;

  // Ok when the race's odds file gave odds (at least one table present);
  // otherwise why not (a damaged file names its line).
  virtual RaceFileLoad LoadOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex) = 0;
  // Ok when the race card held at least one horse; a failed load leaves
  // the race card cleared.
  virtual RaceFileLoad LoadRaceform(const KaisaiRecord& meeting, std::int32_t race) = 0;
  // Ok when the results held at least one payout; a failed load leaves the
  // results cleared.
  virtual RaceFileLoad LoadSeiseki(const KaisaiRecord& meeting, std::int32_t race) = 0;

  // Copies of what the last loads read.
  virtual void GetRaceInfo(RaceInfo& out) const = 0;
  virtual void GetRaceResult(RaceResult& out) const = 0;
  virtual void GetTanFukuWakuOdds(TanFukuWakuOdds& out) const = 0;
  virtual void GetUmarenOdds(UmarenOdds& out) const = 0;
  virtual void GetWideOdds(WideOdds& out) const = 0;
  virtual void GetUmatanOdds(UmatanOdds& out) const = 0;
  virtual void GetSanrenpukuOdds(SanrenpukuOdds& out) const = 0;
  virtual void GetSanrentanOdds(SanrentanOdds& out) const = 0;

  // The Update stamp of the last file read of each kind; the current date
  // and time when that file had none.
  virtual DateTime UpdateOdds() const = 0;
  virtual DateTime UpdateRaceform() const = 0;
  virtual DateTime UpdateSeiseki() const = 0;

  // All odds tables at once.
  void GetRaceOdds(RaceOdds& out) const {
    GetTanFukuWakuOdds(out.TanFukuWaku);
    GetUmarenOdds(out.Umaren);
    GetWideOdds(out.Wide);
    GetUmatanOdds(out.Umatan);
    GetSanrenpukuOdds(out.Sanrenpuku);
    GetSanrentanOdds(out.Sanrentan);
  }
};

}  // namespace velmora
