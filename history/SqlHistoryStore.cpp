/*
 * Stores imported race days in SQL tables and reads back day fingerprints and a horse's past
 * races. BeginDay opens a transaction and deletes everything held for that day; the Write methods
 * then add rows through statements prepared once; CommitDay or RollbackDay ends the transaction.
 * The first time a day names a race, Race writes its meeting and race rows and keeps the race id,
 * last snapshot number and last grid of each odds pool in races_. WriteOdds needs those grids to
 * pack each snapshot against the one before. races_ is emptied whenever a day ends, so a race's
 * pack chain always starts inside the day's own transaction.
 */
#include "history/SqlHistoryStore.h"

#include <algorithm>
#include <chrono>

#include "history/HistorySchema.h"
#include "history/OddsPack.h"
#include "racefiles/SeisekiFile.h"

namespace velmora::history {

namespace {

// yyyy-mm-dd text sorts as the dates do, which the day < $2 test in horseHistoryBefore_ relies on.
std::string DayText(DateTime day) { return day.Format("yyyy-mm-dd"); }
std::string MinuteText(DateTime t) { return t.IsEmpty() ? std::string() : t.Format("yyyy-mm-dd hh:nn"); }
// An empty time gives empty text from MinuteText, which goes in as NULL here.
SqlValue TextOrNull(const std::string& s) { return s.empty() ? SqlValue{} : SqlValue{s}; }

// Rank of each horse's win odds among the horses with odds (1 = lowest);
// 0 for a horse without.
std::array<int, kMaxHorses> Popularity(const std::array<std::int32_t, kMaxHorses>& win) {
  std::array<int, kMaxHorses> rank{};
  for (int h = 0; h < kMaxHorses; ++h) {
    if (win[h] <= 0) continue;
    // The rank is 1 plus the number of horses with strictly lower odds, so ties share a rank: odds
    // 25, 25 and 40 rank 1, 1 and 3.
    rank[h] = 1 + static_cast<int>(std::count_if(win.begin(), win.end(), [&](std::int32_t o) { return o > 0 && o < win[h]; }));
  }
  return rank;
}

std::optional<std::int32_t> Number(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  try {
    // std::stol reads a leading number and throws on text that has none or is out of range; a
    // throw gives nullopt.
    return static_cast<std::int32_t>(std::stol(*text));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

SqlHistoryStore::SqlHistoryStore(std::unique_ptr<SqlConnection> connection, Access access, Status& status)
    : db_(std::move(connection)), access_(access) {
  // Only a writer creates the schema, in its own transaction, so a failure leaves none of it. On
  // failure the statements are not prepared and status holds the error. A read-only store expects
  // the tables to exist already.
  if (access_ == Access::ReadWrite) {
    status = db_->Exec("BEGIN");
    if (status) status = db_->Exec(SchemaSql(db_->Kind()));
    if (status) {
      status = db_->Exec("COMMIT");
    } else {
      (void)db_->Exec("ROLLBACK");
    }
    if (!status) return;
  }
  PrepareStatements();
}

SqlHistoryStore::~SqlHistoryStore() {
  // An open day that was never committed is rolled back.
  if (inDay_) RollbackDay();
}

void SqlHistoryStore::PrepareStatements() {
  const std::string ofDay = "SELECT race_id FROM races WHERE day = $1";
  const std::string snapsOfDay = "SELECT snapshot_id FROM snapshots WHERE race_id IN (" + ofDay + ")";
  // The deletes run in list order. Rows reached through snapshots go before snapshots, and
  // snapshots, runners, results and payouts go before races, because their subqueries find them
  // through the day's races. Fingerprints in days are replaced by SetDayFingerprint instead.
  for (const std::string& sql : {
           "DELETE FROM odds_win WHERE snapshot_id IN (" + snapsOfDay + ")",
           "DELETE FROM odds_pack WHERE snapshot_id IN (" + snapsOfDay + ")",
           "DELETE FROM snapshots WHERE race_id IN (" + ofDay + ")",
           "DELETE FROM runners WHERE race_id IN (" + ofDay + ")",
           "DELETE FROM results WHERE race_id IN (" + ofDay + ")",
           "DELETE FROM payout_rows WHERE race_id IN (" + ofDay + ")",
           std::string("DELETE FROM races WHERE day = $1"),
           std::string("DELETE FROM meetings WHERE day = $1"),
       })
    deleteDay_.push_back(db_->Prepare(sql));
  // Race calls WriteMeeting for every new race of a meeting, so each insert after the first meets
  // the (day, course) conflict and is dropped.
  insertMeeting_ = db_->Prepare(
      "INSERT INTO meetings (day, course, course_name, kai, nichi, races, weather) VALUES ($1, $2, $3, $4, $5, $6, $7) "
      "ON CONFLICT (day, course) DO NOTHING");
  insertRace_ = db_->Prepare(
      "INSERT INTO races (day, course, race, name, distance, post_time, runners) VALUES ($1, $2, $3, $4, $5, $6, $7) "
      "RETURNING race_id");
  updateRace_ = db_->Prepare(
      "UPDATE races SET name = $2, conditions = $3, track = $4, distance = $5, post_time = $6, runners = $7, "
      "weather = $8, going = $9 WHERE race_id = $1");
  // A card written again for a runner updates that runner's row in place.
  insertRunner_ = db_->Prepare(
      "INSERT INTO runners (race_id, horse, bracket, name, sex, jockey, trainer, weight_carried, body_weight, "
      "weight_change, scratched) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
      "ON CONFLICT (race_id, horse) DO UPDATE SET bracket = excluded.bracket, name = excluded.name, "
      "sex = excluded.sex, jockey = excluded.jockey, trainer = excluded.trainer, "
      "weight_carried = excluded.weight_carried, body_weight = excluded.body_weight, "
      "weight_change = excluded.weight_change, scratched = excluded.scratched");
  // A runner row already written from the card is kept as it is; a card written after the result
  // overwrites this row through insertRunner_.
  insertResultRunner_ = db_->Prepare(
      "INSERT INTO runners (race_id, horse, name, sex, jockey, weight_carried, body_weight, weight_change, scratched) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (race_id, horse) DO NOTHING");
  insertResult_ = db_->Prepare(
      "INSERT INTO results (race_id, horse, name, finish, margin, time, positions) VALUES ($1, $2, $3, $4, $5, $6, $7)");
  insertPayout_ = db_->Prepare(
      "INSERT INTO payout_rows (race_id, bet_type, slot, combination, amount) VALUES ($1, $2, $3, $4, $5)");
  insertSnapshot_ = db_->Prepare(
      "INSERT INTO snapshots (race_id, seq, number, is_final, taken_at, runners) VALUES ($1, $2, $3, $4, $5, $6) "
      "RETURNING snapshot_id");
  insertWin_ = db_->Prepare(
      "INSERT INTO odds_win (snapshot_id, horse, win, place_lo, place_hi, popularity) VALUES ($1, $2, $3, $4, $5, $6)");
  insertPack_ = db_->Prepare("INSERT INTO odds_pack (snapshot_id, pool, cells) VALUES ($1, $2, $3)");
  setFinal_ = db_->Prepare("UPDATE races SET final_snapshot = $2 WHERE race_id = $1");
  deleteFingerprint_ = db_->Prepare("DELETE FROM days WHERE day = $1");
  insertFingerprint_ = db_->Prepare("INSERT INTO days (day, fingerprint, imported_at) VALUES ($1, $2, $3)");
  selectFingerprint_ = db_->Prepare("SELECT fingerprint FROM days WHERE day = $1");
  // Win odds and popularity come from the race's final_snapshot. The left joins keep a race with
  // no such snapshot or no result, putting NULL in those columns.
  const std::string history =
      "SELECT r.day, r.course, m.course_name, r.race, u.horse, u.name, w.win, w.popularity, x.finish "
      "FROM runners u JOIN races r ON r.race_id = u.race_id "
      "JOIN meetings m ON m.day = r.day AND m.course = r.course "
      "LEFT JOIN odds_win w ON w.snapshot_id = r.final_snapshot AND w.horse = u.horse "
      "LEFT JOIN results x ON x.race_id = u.race_id AND x.horse = u.horse WHERE u.name = $1";
  const std::string order = " ORDER BY r.day DESC, r.course, r.race";
  horseHistory_ = db_->Prepare(history + order);
  horseHistoryBefore_ = db_->Prepare(history + " AND r.day < $2" + order);
}

Status SqlHistoryStore::Writable() const {
  if (access_ == Access::ReadOnly) return Status::Error("履歴データベースを読み取り専用で開いています");
  return Status::Ok();
}

Status SqlHistoryStore::BeginDay(DateTime day) {
  // An open day is rolled back first, so its writes are lost. If a delete fails, inDay_ stays set
  // and the transaction stays open until RollbackDay, a later BeginDay or the destructor ends it.
  if (Status s = Writable(); !s) return s;
  if (inDay_) RollbackDay();
  if (Status s = db_->Exec("BEGIN"); !s) return s;
  inDay_ = true;
  day_ = DayText(day);
  races_.clear();
  // Clearing the day first makes a second import of the day replace it rather than add to it.
  for (int statement : deleteDay_) {
    if (Status s = db_->Run(statement, {day_}); !s) return s;
  }
  return Status::Ok();
}

Status SqlHistoryStore::WriteMeeting(const KaisaiRecord& meeting) {
  if (!inDay_) return Status::Error("BeginDay がありません");
  return db_->Run(insertMeeting_, {day_, std::int64_t{meeting.Course}, horseRace_.GetCourse(meeting.Course),
                                   std::int64_t{meeting.Kai}, std::int64_t{meeting.Nichi}, std::int64_t{meeting.RaceNo},
                                   std::int64_t{meeting.Weather}});
}

Status SqlHistoryStore::Race(const KaisaiRecord& meeting, int race, RaceState*& state) {
  if (!inDay_) return Status::Error("BeginDay がありません");
  if (!KaisaiRecord::IsRace(race)) return Status::Error("レース番号が範囲外です: " + std::to_string(race));
  // The first call for a (course, race) in the day writes the meeting and race rows; later calls
  // hand back the same state.
  auto [it, added] = races_.try_emplace({meeting.Course, race});
  state = &it->second;
  if (!added) return Status::Ok();
  const int slot = KaisaiRecord::Slot(race);
  if (Status s = WriteMeeting(meeting); !s) return s;
  std::optional<std::string> id;
  Status s = db_->Run(insertRace_,
                      {day_, std::int64_t{meeting.Course}, std::int64_t{race}, TextOrNull(meeting.Name[slot]),
                       std::int64_t{meeting.Distance[slot]}, TextOrNull(MinuteText(meeting.StartTime[slot])),
                       std::int64_t{meeting.Tou[slot]}},
                      &id);
  // The race id comes back as text through RETURNING race_id. On failure the map entry is removed,
  // so a later call tries the inserts again.
  if (s && !id) s = Status::Error("race_id がありません");
  if (!s) {
    races_.erase(it);
    return s;
  }
  state->id = std::stoll(*id);
  return Status::Ok();
}

Status SqlHistoryStore::WriteRaceCard(const KaisaiRecord& meeting, int race, const RaceInfo& card) {
  RaceState* r = nullptr;
  if (Status s = Race(meeting, race, r); !s) return s;
  // A card without a post time keeps the meeting's time for that race.
  const DateTime post = card.StartTime.IsEmpty() ? meeting.StartTime[KaisaiRecord::Slot(race)] : card.StartTime;
  if (Status s = db_->Run(updateRace_, {r->id, TextOrNull(card.Name), TextOrNull(card.Joken), TextOrNull(card.Track),
                                        std::int64_t{card.Distance}, TextOrNull(MinuteText(post)),
                                        std::int64_t{card.Tou}, std::int64_t{card.Weather}, std::int64_t{card.Baba}});
      !s)
    return s;
  const HorseInfo& h = card.Horse;
  // Horse numbers are stored 1-based, and slots without a name are skipped.
  for (int i = 0; i < kMaxHorses; ++i) {
    if (h.Name[i].empty()) continue;
    if (Status s = db_->Run(insertRunner_,
                            {r->id, std::int64_t{i + 1}, std::int64_t{h.Waku[i]}, h.Name[i], TextOrNull(h.Sex[i]),
                             TextOrNull(h.Jockey[i]), TextOrNull(h.Trainer[i]), std::int64_t{h.Hande[i]},
                             std::int64_t{h.Weight1[i]}, std::int64_t{h.Weight2[i]}, std::int64_t{h.Scratch[i] != 0}});
        !s)
      return s;
  }
  return Status::Ok();
}

Status SqlHistoryStore::WriteResult(const KaisaiRecord& meeting, int race, const RaceResult& result) {
  RaceState* r = nullptr;
  if (Status s = Race(meeting, race, r); !s) return s;
  for (int i = 0; i < kMaxHorses; ++i) {
    if (result.HorseName[i].empty()) continue;
    const SqlValue horse = std::int64_t{i + 1};
    // Cancelled and excluded horses are stored as scratched.
    const bool out = result.Cyaku[i] == kCyakuTorikeshi || result.Cyaku[i] == kCyakuJogai;
    // A race without its card still names its horses.
    if (Status s = db_->Run(insertResultRunner_,
                            {r->id, horse, result.HorseName[i], TextOrNull(result.Sex[i]), TextOrNull(result.Jocky[i]),
                             std::int64_t{result.Hande[i]}, std::int64_t{result.Weight1[i]},
                             std::int64_t{result.Weight2[i]}, std::int64_t{out}});
        !s)
      return s;
    if (Status s = db_->Run(insertResult_, {r->id, horse, result.HorseName[i], std::int64_t{result.Cyaku[i]},
                                            TextOrNull(result.Cyakusa[i]), TextOrNull(result.Time[i]),
                                            TextOrNull(result.Position[i])});
        !s)
      return s;
  }
  for (int t = 1; t <= kBetTypeCount; ++t) {
    const auto type = static_cast<BetType>(t);
    for (int slot = 0; slot < RaceResult::SlotCount(type); ++slot) {
      const Payment* p = result.Slot(type, slot);
      // A slot with neither a horse nor money is empty and is not stored; slot numbers are stored
      // 1-based.
      if (!p || (p->Uma1 == 0 && p->Money == 0)) continue;
      if (Status s = db_->Run(insertPayout_, {r->id, std::int64_t{t}, std::int64_t{slot + 1},
                                              SeisekiFile::FormatPayNo(type, *p), std::int64_t{p->Money}});
          !s)
        return s;
    }
  }
  return Status::Ok();
}

Status SqlHistoryStore::WriteOdds(const KaisaiRecord& meeting, int race, const OddsSnapshot& snapshot) {
  if (!snapshot.Odds) return Status::Error("オッズがありません");
  RaceState* r = nullptr;
  if (Status s = Race(meeting, race, r); !s) return s;
  // Within a day, seq always rises for a race: a numbered snapshot keeps its number unless that
  // number is not above the last one. With lastSeq 3, Number 7 gives 7, Number 2 gives 4, and a
  // final snapshot gives 4 with NULL as its number.
  const int seq = snapshot.Final ? r->lastSeq + 1 : std::max(snapshot.Number, r->lastSeq + 1);
  std::optional<std::string> id;
  Status s = db_->Run(insertSnapshot_,
                      {r->id, std::int64_t{seq}, snapshot.Final ? SqlValue{} : SqlValue{std::int64_t{snapshot.Number}},
                       std::int64_t{snapshot.Final}, TextOrNull(MinuteText(snapshot.TakenAt)),
                       std::int64_t{snapshot.Tou}},
                      &id);
  if (s && !id) s = Status::Error("snapshot_id がありません");
  if (!s) return s;
  r->lastSeq = seq;
  const SqlValue snap = std::stoll(*id);
  const RaceOdds& odds = *snapshot.Odds;
  const auto& win = odds.TanFukuWaku.Tansho;
  const auto& place = odds.TanFukuWaku.Fukusho;
  const auto rank = Popularity(win);
  // Win rows are written for the first Tou horses only, with Tou clamped to 0..kMaxHorses. A horse
  // without odds gets NULL popularity.
  const int horses = std::clamp(snapshot.Tou, 0, kMaxHorses);
  for (int h = 0; h < horses; ++h) {
    if (Status w = db_->Run(insertWin_, {snap, std::int64_t{h + 1}, std::int64_t{win[h]}, std::int64_t{place[h][0]},
                                         std::int64_t{place[h][1]},
                                         rank[h] > 0 ? SqlValue{std::int64_t{rank[h]}} : SqlValue{}});
        !w)
      return w;
  }
  std::vector<std::int64_t> grid;
  for (int pool : pack::kPools) {
    pack::Grid(odds, pool, grid);
    // A race's first snapshot finds an empty previous grid, so its packs hold full values. An
    // unchanged pool writes no row, and the swap keeps this grid as the previous one for the next
    // snapshot.
    std::vector<std::int64_t>& previous = r->pools[pool];
    std::string cells = pack::PackDelta(grid, previous);
    if (!cells.empty()) {
      if (Status p = db_->Run(insertPack_, {snap, std::int64_t{pool}, SqlBlob{std::move(cells)}}); !p) return p;
    }
    previous.swap(grid);
  }
  // final_snapshot follows the latest snapshot written, whether or not that snapshot is marked
  // Final, so HorseHistory reads the last odds stored.
  return db_->Run(setFinal_, {r->id, snap});
}

Status SqlHistoryStore::SetDayFingerprint(DateTime day, std::string_view fingerprint) {
  if (!inDay_) return Status::Error("BeginDay がありません");
  // Delete then insert replaces the day's fingerprint. Both run in the day's transaction and
  // commit with it.
  if (Status s = db_->Run(deleteFingerprint_, {DayText(day)}); !s) return s;
  const auto now = std::chrono::system_clock::now();
  // imported_at is the current time in Japan time, to the minute.
  const DateTime stamp = DateTime::FromUnixJapan(
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
  return db_->Run(insertFingerprint_, {DayText(day), std::string(fingerprint), MinuteText(stamp)});
}

Status SqlHistoryStore::CommitDay() {
  if (!inDay_) return Status::Error("BeginDay がありません");
  Status s = db_->Exec("COMMIT");
  // A failed COMMIT still ends the day through RollbackDay.
  if (!s) {
    RollbackDay();
    return s;
  }
  inDay_ = false;
  // Race ids and grids belong to one day, so the next day starts with an empty map.
  races_.clear();
  return s;
}

void SqlHistoryStore::RollbackDay() {
  if (!inDay_) return;
  (void)db_->Exec("ROLLBACK");
  inDay_ = false;
  races_.clear();
}

std::optional<std::string> SqlHistoryStore::DayFingerprint(DateTime day, Status* status) {
  // This needs no open day. It gives nullopt on an error, on no row, or on a NULL fingerprint;
  // status, when given, shows which of these was an error.
  QueryResult r = db_->Select(selectFingerprint_, {DayText(day)});
  if (status) *status = r.status;
  if (!r.status || r.table.Rows.empty()) return std::nullopt;
  return r.table.Rows[0][0];
}

QueryResult SqlHistoryStore::Query(std::string_view sql) { return db_->Query(sql); }

HorseHistoryResult SqlHistoryStore::HorseHistory(std::string_view name, DateTime before) {
  HorseHistoryResult out;
  QueryResult r = before.IsEmpty() ? db_->Select(horseHistory_, {std::string(name)})
                                   : db_->Select(horseHistoryBefore_, {std::string(name), DayText(before)});
  out.status = r.status;
  // Columns are read by position, in the order of the SELECT in PrepareStatements.
  for (const auto& row : r.table.Rows) {
    HorseRace h;
    h.Day = row[0].value_or("");
    h.Course = Number(row[1]).value_or(0);
    h.CourseName = row[2].value_or("");
    h.Race = Number(row[3]).value_or(0);
    h.Horse = Number(row[4]).value_or(0);
    h.Name = row[5].value_or("");
    // Only positive odds and finishes are kept, so a NULL from a left join or a non-positive code
    // leaves them empty.
    if (auto w = Number(row[6]); w && *w > 0) h.Win10 = w;
    h.Popularity = Number(row[7]);
    if (auto f = Number(row[8]); f && *f > 0) h.Finish = f;
    out.races.push_back(std::move(h));
  }
  return out;
}

}  // namespace velmora::history
