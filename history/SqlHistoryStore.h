#pragma once
// The history store over either engine's connection: the schema, the day's
// writes as prepared statements, the reads. A day's writes keep, per race,
// the race's number in the database and its last snapshot's pools, so that
// each snapshot's packs hold its change against the one before.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/clsHorseRace.h"
#include "history/HistoryStore.h"
#include "history/SqlConnection.h"

namespace velmora::history {

class SqlHistoryStore final : public HistoryStore {
 public:
  // Makes the schema where it is missing (ReadWrite); `status` tells.
  SqlHistoryStore(std::unique_ptr<SqlConnection> connection, Access access, Status& status);
  ~SqlHistoryStore() override;

  Backend Kind() const override { return db_->Kind(); }
  Access Mode() const override { return access_; }

  Status BeginDay(DateTime day) override;
  Status WriteMeeting(const KaisaiRecord& meeting) override;
  Status WriteRaceCard(const KaisaiRecord& meeting, int race, const RaceInfo& card) override;
  Status WriteResult(const KaisaiRecord& meeting, int race, const RaceResult& result) override;
  Status WriteOdds(const KaisaiRecord& meeting, int race, const OddsSnapshot& snapshot) override;
  Status SetDayFingerprint(DateTime day, std::string_view fingerprint) override;
  Status CommitDay() override;
  void RollbackDay() override;
  std::optional<std::string> DayFingerprint(DateTime day, Status* status) override;
  QueryResult Query(std::string_view sql) override;
  HorseHistoryResult HorseHistory(std::string_view name, DateTime before) override;

 private:
  struct RaceState {
    std::int64_t id = 0;
    int lastSeq = 0;
    std::map<int, std::vector<std::int64_t>> pools;  // the last snapshot's cells per pool
  };
  Status Writable() const;
  void PrepareStatements();
  // The race's row of the open day, made when missing.
  Status Race(const KaisaiRecord& meeting, int race, RaceState*& state);

  std::unique_ptr<SqlConnection> db_;
  Access access_;
  clsHorseRace horseRace_;
  bool inDay_ = false;
  std::string day_;
  std::map<std::pair<int, int>, RaceState> races_;  // (course, race) of the open day
  // Prepared statements.
  std::vector<int> deleteDay_;
  int insertMeeting_ = 0, insertRace_ = 0, updateRace_ = 0, insertRunner_ = 0, insertResult_ = 0,
      insertResultRunner_ = 0, insertPayout_ = 0, insertSnapshot_ = 0, insertWin_ = 0, insertPack_ = 0,
      setFinal_ = 0, deleteFingerprint_ = 0, insertFingerprint_ = 0, selectFingerprint_ = 0, horseHistory_ = 0,
      horseHistoryBefore_ = 0;
};

}  // namespace velmora::history
