// The history on a simulated day: the views against the race files, an
// update twice, damaged and missing files, read-only queries; each over
// SQLite and over a PostgreSQL server the tests start themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/clsHorseRace.h"
#include "core/testsupport/TempDir.h"
#include "history/HistoryImport.h"
#include "history/HistoryStore.h"
#include "history/testsupport/PgTestServer.h"
#include "program/MeetingDays.h"
#include "program/testsupport/SimOddsDay.h"
#include "racefiles/RaceDataStore.h"
#include "racefiles/SeisekiFile.h"
#include "racefiles/Timeline.h"
#include "racefiles/TimelineReader.h"

namespace velmora::history {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::optional<std::string>>;

// One simulated day for the whole program: two races, four snapshots each,
// then their results.
test::SimOddsDay& Day() {
  // Built on the first call and shared by every test in the program. A failure to make the day or
  // its results is recorded as a test failure, not an abort, and the day's Error() keeps the
  // reason for later checks.
  static std::unique_ptr<test::SimOddsDay> day = [] {
    auto d = std::make_unique<test::SimOddsDay>();
    test::SimOddsDayOptions o;
    o.races = {1, 2};
    o.snapshots = 4;
    if (!d->Make(o) || !d->DownloadResults()) ADD_FAILURE() << d->Error();
    return d;
  }();
  return *day;
}

// The tests' PostgreSQL server, started on first use, stopped at the end.
test::PgTestServer& Server() {
  static test::PgTestServer server;
  // The static bool makes Start run only once. Later calls return the same server whether or not
  // it started, so callers check Error().
  static const bool started = server.Start();
  (void)started;
  return server;
}

ImportSummary Update(HistoryStore& store, const fs::path& data) {
  const Environment& env = Day().Env();
  // The meeting reader keeps env by reference, which is safe to hold because it belongs to the
  // static day that outlives every import. It takes data by copy, because the path argument may
  // not outlive the import.
  HistoryImport import(store, data, [&env, data](DateTime day, std::string* damage) {
    return ReadMeetingDay(env, data, day, damage);
  });
  // Empty dates put no bound on either end, so every day folder under data is imported.
  return import.Update({}, {});
}

// Formats tenths the way the views show odds, for example 35 gives "3.5" and 100 gives "10.0". A
// value of 0 or less gives no value, matching the views' NULL.
std::optional<std::string> Odds(std::int32_t tenths) {
  if (tenths <= 0) return std::nullopt;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string Text(int n) { return std::to_string(n); }

// A failed query records a failure with the SQL and the engine's reason, yet still returns the
// table, so the test goes on and reports its later checks too.
QueryTable Ask(HistoryStore& store, const std::string& sql) {
  QueryResult r = store.Query(sql);
  EXPECT_TRUE(r.status) << sql << ": " << r.status.message;
  return r.table;
}

struct SqliteBackend {
  static std::string NewUrl(const test::TempDir& dir) {
    // The counter gives each test its own file in the temporary folder (h1.sqlite3, h2.sqlite3,
    // ...), so no test sees another's rows.
    static int n = 0;
    return "sqlite:" + (dir / ("h" + std::to_string(++n) + ".sqlite3")).string();
  }
};
struct PostgresBackend {
  // Each test gets a fresh database on the shared server.
  static std::string NewUrl(const test::TempDir&) { return Server().NewDatabase(); }
};

template <typename Backend>
class HistoryOnADay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The PostgreSQL tests are skipped when the server cannot run on this machine, and fail when
    // it should have started but did not.
    if constexpr (std::is_same_v<Backend, PostgresBackend>) {
      if (!Server().Error().empty()) {
        if (Server().Unavailable()) GTEST_SKIP() << Server().Error();
        FAIL() << Server().Error();
      }
    }
    ASSERT_FALSE(Day().Error().empty() && Day().DataFolder().empty());
    url_ = Backend::NewUrl(dir_);
    ASSERT_FALSE(url_.empty());
    auto opened = OpenHistory(url_, Access::ReadWrite);
    ASSERT_TRUE(opened) << opened.status.message;
    // Each test starts from a store opened for writing, with the schema made but no day imported.
    store_ = std::move(opened.store);
  }

  test::TempDir dir_;
  std::string url_;
  std::unique_ptr<HistoryStore> store_;
};

using Backends = ::testing::Types<SqliteBackend, PostgresBackend>;
class BackendNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Names the two instances of each typed test after their engine in the test output.
    return std::is_same_v<T, SqliteBackend> ? "SQLite" : "PostgreSQL";
  }
};
TYPED_TEST_SUITE(HistoryOnADay, Backends, BackendNames);

TYPED_TEST(HistoryOnADay, TheViewsEqualTheRaceFiles) {
  test::SimOddsDay& day = Day();
  // A fresh store and one day folder, so exactly one day is imported.
  const ImportSummary summary = Update(*this->store_, day.DataFolder());
  ASSERT_EQ(summary.imported, 1) << (summary.days.empty() ? "" : summary.days[0].message);
  const KaisaiRecord& meeting = day.Meeting(0);
  const std::string course = clsHorseRace().GetCourse(meeting.Course);
  const std::string dayText = meeting.Date.Format("yyyy-mm-dd");
  for (int race : day.Races(0)) {
    SCOPED_TRACE("race " + Text(race));
    RaceDataStore files(day.Env());
    files.SetFolder(day.DataFolder());
    ASSERT_TRUE(files.LoadRaceform(meeting, race));
    ASSERT_TRUE(files.LoadOdds(meeting, race));
    ASSERT_TRUE(files.LoadSeiseki(meeting, race));
    const RaceInfo& card = files.RaceCard();
    const RaceOdds& odds = files.Odds();
    const RaceResult& result = files.Results();
    const std::string where = " WHERE day = '" + dayText + "' AND race = " + Text(race);

    std::vector<Row> expected;
    // Walks every horse slot and skips the empty names, so the expected rows hold only the runners
    // on the card.
    for (int h = 0; h < kMaxHorses; ++h) {
      if (card.Horse.Name[h].empty()) continue;
      const auto& place = odds.TanFukuWaku.Fukusho[h];
      // Horse numbers are the slot index plus one, and the place odds are the low and high ends of
      // the place range.
      expected.push_back({dayText, course, Text(race), Text(h + 1), card.Horse.Name[h], Odds(odds.TanFukuWaku.Tansho[h]),
                          Odds(place[0]), Odds(place[1]),
                          result.Cyaku[h] > 0 ? std::optional(Text(result.Cyaku[h])) : std::nullopt});
    }
    const QueryTable final = Ask(*this->store_, "SELECT * FROM race_final" + where + " ORDER BY horse");
    EXPECT_EQ(final.Header, (std::vector<std::string>{"day", "course", "race", "horse", "name", "win", "place_lo",
                                                        "place_hi", "finish"}));
    EXPECT_EQ(final.Rows, expected);
    // Guards against a race with too few runners, which would let the comparison pass on almost
    // nothing.
    EXPECT_GE(expected.size(), 5u);

    TimelineReader reader;
    const RaceTimeline line = reader.Read(day.DataFolder(), meeting, race);
    // Four snapshots, as the simulated day was made with o.snapshots = 4.
    ASSERT_EQ(line.Snapshots.size(), 4u);
    expected.clear();
    // win_snapshots gives one row per horse up to each snapshot's field size, with its time cut to
    // minutes.
    for (const TimelineSnapshot& s : line.Snapshots)
      for (int h = 0; h < s.Odds->Tou; ++h)
        expected.push_back({s.Time.Format("yyyy-mm-dd hh:nn"), Text(h + 1), Odds(s.Odds->Win[h])});
    EXPECT_EQ(Ask(*this->store_, "SELECT taken_at, horse, win FROM win_snapshots" + where + " ORDER BY taken_at, horse")
                  .Rows,
              expected);

    // Indexed by bet type minus one, so index 0 is bet type 1.
    static const char* const kNames[] = {"単勝", "複勝", "枠連", "枠単", "馬連", "馬単", "ワイド", "三連複", "三連単"};
    expected.clear();
    for (int t = 1; t <= kBetTypeCount; ++t)
      for (int s = 0; s < RaceResult::SlotCount(static_cast<BetType>(t)); ++s) {
        const Payment* p = result.Slot(static_cast<BetType>(t), s);
        // A slot with neither a horse nor an amount is unused and has no payout row.
        if (p->Uma1 == 0 && p->Money == 0) continue;
        expected.push_back({kNames[t - 1], SeisekiFile::FormatPayNo(static_cast<BetType>(t), *p), Text(p->Money)});
      }
    std::vector<Row> paid = Ask(*this->store_, "SELECT bet_type, combination, amount FROM payouts" + where).Rows;
    // The payouts view has no order, so both sides are sorted before they are compared.
    std::sort(paid.begin(), paid.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paid, expected);
    EXPECT_GE(paid.size(), 9u);

    // Cells of the packed pools in the final odds, read back through odds_cell.
    const std::string snap = "(SELECT final_snapshot FROM races" + where + ")";
    // Reads single cells of the packed pools through odds_cell. The last two calls ask for a
    // combination that repeats a horse and for horse 19, which lies outside 1..18.
    const QueryTable cells = Ask(*this->store_,
                                 "SELECT odds_cell(" + snap + ", 9, 1, 2, 3), odds_cell(" + snap + ", 9, 3, 1, 2), " +
                                     "odds_cell(" + snap + ", 8, 1, 2, 3), odds_cell(" + snap + ", 5, 1, 2, 0), " +
                                     "odds_cell(" + snap + ", 6, 2, 1, 0), odds_cell(" + snap + ", 7, 1, 3, 0), " +
                                     "odds_cell(" + snap + ", 10, 1, 3, 0), odds_cell(" + snap + ", 4, 1, 2, 0), " +
                                     "odds_cell(" + snap + ", 9, 1, 1, 2), odds_cell(" + snap + ", 9, 19, 1, 2)");
    ASSERT_EQ(cells.Rows.size(), 1u);
    // The odds arrays are indexed from 0, so horses a,b,c read [a-1][b-1][c-1]. Pool 9 is matched
    // to Sanrentan, 8 to Sanrenpuku, 5 to Umaren, 6 to Umatan, 7 and 10 to the lower and upper
    // Wide, and 4 to Wakutan.
    EXPECT_EQ(cells.Rows[0], (Row{Odds(odds.Sanrentan.Odds[0][1][2]), Odds(odds.Sanrentan.Odds[2][0][1]),
                                  Odds(odds.Sanrenpuku.Odds[0][1][2]), Odds(odds.Umaren.Umaren[0][1]),
                                  Odds(odds.Umatan.Umatan[1][0]), Odds(odds.Wide.Lower[0][2]),
                                  Odds(odds.Wide.Upper[0][2]), Odds(odds.TanFukuWaku.Wakutan[0][1]), std::nullopt,
                                  std::nullopt}));
    // Makes sure at least one cell really has a value, so the row cannot match by being all NULL.
    EXPECT_TRUE(cells.Rows[0][0].has_value());

    // The horse's earlier races: this one, with its final odds and finish.
    const HorseHistoryResult past = this->store_->HorseHistory(card.Horse.Name[0]);
    ASSERT_TRUE(past.status) << past.status.message;
    ASSERT_FALSE(past.races.empty());
    const auto it = std::find_if(past.races.begin(), past.races.end(),
                                 [&](const HorseRace& h) { return h.Race == race && h.Day == dayText; });
    ASSERT_NE(it, past.races.end());
    EXPECT_EQ(it->CourseName, course);
    EXPECT_EQ(it->Win10, odds.TanFukuWaku.Tansho[0] > 0 ? std::optional(odds.TanFukuWaku.Tansho[0]) : std::nullopt);
    EXPECT_EQ(it->Finish, result.Cyaku[0] > 0 ? std::optional(result.Cyaku[0]) : std::nullopt);
    // With before set to this day, the day itself is left out. Only this day was imported, so
    // nothing remains.
    EXPECT_TRUE(this->store_->HorseHistory(card.Horse.Name[0], meeting.Date).races.empty());
  }
}

// One count per table, to check that an update neither doubles nor drops rows.
std::vector<std::string> Counts(HistoryStore& store) {
  std::vector<std::string> out;
  for (const char* table : {"meetings", "races", "runners", "results", "payout_rows", "snapshots", "odds_win",
                            "odds_pack", "days"}) {
    QueryResult r = store.Query(std::string("SELECT count(*) FROM ") + table);
    // A failed count puts the engine's message in place of the number, so a mismatch shows the
    // reason.
    out.push_back(std::string(table) + "=" + (r.status ? r.table.Rows.at(0).at(0).value_or("") : r.status.message));
  }
  return out;
}

TYPED_TEST(HistoryOnADay, AnUpdateTwiceChangesNothingAndAChangedDayIsReplacedWhole) {
  test::TempDir copy;
  // The day is copied so its files can be touched and damaged without changing the shared
  // simulated day.
  fs::copy(Day().DataFolder(), copy.path(), fs::copy_options::recursive);
  ASSERT_EQ(Update(*this->store_, copy.path()).imported, 1);
  const auto before = Counts(*this->store_);
  const QueryTable final = Ask(*this->store_, "SELECT * FROM race_final ORDER BY race, horse");

  const ImportSummary again = Update(*this->store_, copy.path());
  EXPECT_EQ(again.imported, 0);
  EXPECT_EQ(again.unchanged, 1);
  // An unchanged fingerprint means the day is skipped before any race file is read.
  EXPECT_EQ(again.filesRead, 0u);
  EXPECT_EQ(Counts(*this->store_), before);

  // A file written again: the day is read again and replaced, not doubled.
  const fs::path odds = RaceFilePath(copy.path(), Day().Meeting(0).Date, Day().Meeting(0).Course, 1, "オッズ.ODD");
  // Moving the write time of one .ODD file changes the day's fingerprint, so the next update reads
  // the day again.
  fs::last_write_time(odds, fs::last_write_time(odds) + std::chrono::seconds(5));
  const ImportSummary changed = Update(*this->store_, copy.path());
  EXPECT_EQ(changed.imported, 1);
  // The counts stay the same, because the changed day replaces its old rows instead of adding to
  // them.
  EXPECT_EQ(Counts(*this->store_), before);
  EXPECT_EQ(Ask(*this->store_, "SELECT * FROM race_final ORDER BY race, horse").Rows, final.Rows);
}

TYPED_TEST(HistoryOnADay, ADamagedOrMissingFileNamesItselfAndItsDayKeepsWhatItHad) {
  test::TempDir copy;
  fs::copy(Day().DataFolder(), copy.path(), fs::copy_options::recursive);
  ASSERT_EQ(Update(*this->store_, copy.path()).imported, 1);
  const auto before = Counts(*this->store_);
  const std::string dump = "SELECT * FROM race_final ORDER BY race, horse";
  const QueryTable final = Ask(*this->store_, dump);
  const KaisaiRecord& m = Day().Meeting(0);
  const std::string course = clsHorseRace().GetCourse(m.Course);

  struct Case {
    std::string file;  // in the day folder
    bool remove;       // else: its lines garbled
  };
  // Each case damages one kind of file: a race card, a result, a timeline snapshot (garbled or
  // removed) and the meetings file.
  const Case cases[] = {
      {RaceFileName(course, 2, "出馬表.RF"), false},
      {RaceFileName(course, 1, "成績.SEI"), false},
      {Timeline::SnapshotName(course, 2, 3), false},
      {Timeline::SnapshotName(course, 1, 2), true},
      {"KaisaiInfo.KAI", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = DayFolder(copy.path(), m.Date) / PathFromUtf8(c.file);
    const std::string bytes = test::TempDir::Read(file);
    ASSERT_FALSE(bytes.empty());
    if (c.remove) {
      fs::remove(file);
    } else {
      std::string garbled = bytes;
      // Overwrites six bytes in the middle with control bytes and a stray line, so the file no
      // longer reads.
      garbled.replace(garbled.size() / 2, 6, "\x01\x02zz\r\n");
      ASSERT_TRUE(WriteFileAtomic(file, garbled));
    }
    const ImportSummary s = Update(*this->store_, copy.path());
    EXPECT_EQ(s.failed, 1);
    ASSERT_EQ(s.days.size(), 1u);
    // The failed day's message must name the damaged file, and the earlier import must still
    // stand.
    EXPECT_NE(s.days[0].message.find(c.file), std::string::npos) << s.days[0].message;
    EXPECT_EQ(Counts(*this->store_), before);
    EXPECT_EQ(Ask(*this->store_, dump).Rows, final.Rows);
    // Puts the original bytes back before the next case, so each failure comes from one file only.
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
  }
  // Rewriting the restored files changed their write times, so the day is imported again rather
  // than found unchanged.
  EXPECT_EQ(Update(*this->store_, copy.path()).imported, 1);
  EXPECT_EQ(Counts(*this->store_), before);
  // Without timeline.idx the snapshots are listed from the files: the same day.
  fs::remove(DayFolder(copy.path(), m.Date) / "timeline.idx");
  EXPECT_EQ(Update(*this->store_, copy.path()).imported, 1);
  EXPECT_EQ(Counts(*this->store_), before);
  EXPECT_EQ(Ask(*this->store_, dump).Rows, final.Rows);
}

TYPED_TEST(HistoryOnADay, ACancelRollsTheOpenDayBack) {
  ASSERT_EQ(Update(*this->store_, Day().DataFolder()).imported, 1);
  const auto before = Counts(*this->store_);
  // The day's files change; the cancel comes while its races are read.
  test::TempDir copy;
  fs::copy(Day().DataFolder(), copy.path(), fs::copy_options::recursive);
  const KaisaiRecord& m = Day().Meeting(0);
  const fs::path odds = RaceFilePath(copy.path(), m.Date, m.Course, 1, "オッズ.ODD");
  fs::last_write_time(odds, fs::last_write_time(odds) + std::chrono::seconds(5));
  std::atomic<bool> cancel{false};
  const Environment& env = Day().Env();
  const fs::path data = copy.path();
  HistoryImport import(*this->store_, data, [&](DateTime day, std::string* damage) {
    // Setting the flag inside the meeting reader makes the cancel arrive after the day is open and
    // before its races are written.
    cancel = true;  // Ctrl-C after the meetings were read
    return ReadMeetingDay(env, data, day, damage);
  });
  const ImportSummary s = import.Update({}, {}, {}, &cancel);
  EXPECT_TRUE(s.cancelled);
  EXPECT_EQ(s.imported, 0);
  EXPECT_EQ(Counts(*this->store_), before);
  // The rolled-back day keeps its old fingerprint, so a later update will see the changed files
  // and import them.
  EXPECT_NE(this->store_->DayFingerprint(m.Date), HistoryImport::Fingerprint(DayFolder(data, m.Date)));
}

TYPED_TEST(HistoryOnADay, QueriesAreReadOnlyAndSayWhatWentWrong) {
  ASSERT_EQ(Update(*this->store_, Day().DataFolder()).imported, 1);
  // A second store opened read-only on the database the writer filled.
  auto reader = OpenHistory(this->url_, Access::ReadOnly);
  ASSERT_TRUE(reader) << reader.status.message;
  QueryResult bad = reader.store->Query("SELEC 1");
  EXPECT_FALSE(bad.status);
  // Both engines put the words "syntax error" in their message for a malformed statement.
  EXPECT_NE(bad.status.message.find("syntax error"), std::string::npos) << bad.status.message;
  EXPECT_FALSE(reader.store->Query("DELETE FROM days").status);
  EXPECT_FALSE(reader.store->BeginDay(Day().Meeting(0).Date));
  // The refused DELETE and BeginDay left the imported day in place.
  EXPECT_EQ(Ask(*reader.store, "SELECT count(*) FROM days").Rows, (std::vector<Row>{{"1"}}));
  EXPECT_EQ(Ask(*reader.store, "SELECT day FROM days").Header, (std::vector<std::string>{"day"}));
}

TEST(HistoryBackends, BothAnswerTheSameQueriesAlike) {
  if (!Server().Error().empty()) {
    if (Server().Unavailable()) GTEST_SKIP() << Server().Error();
    FAIL() << Server().Error();
  }
  test::TempDir dir;
  auto lite = OpenHistory((dir / "h.sqlite3").string(), Access::ReadWrite);
  // The same simulated day goes into one database on each engine.
  auto pg = OpenHistory(Server().NewDatabase(), Access::ReadWrite);
  ASSERT_TRUE(lite) << lite.status.message;
  ASSERT_TRUE(pg) << pg.status.message;
  ASSERT_EQ(Update(*lite.store, Day().DataFolder()).imported, 1);
  ASSERT_EQ(Update(*pg.store, Day().DataFolder()).imported, 1);
  for (const char* sql : {
           "SELECT * FROM race_final ORDER BY day, course, race, horse",
           "SELECT * FROM win_snapshots ORDER BY day, course, race, taken_at, horse",
           "SELECT * FROM payouts ORDER BY day, course, race, bet_type, combination",
           "SELECT * FROM horse_races ORDER BY name, day, race",
           "SELECT race, count(*) AS snapshots, max(taken_at) AS last FROM snapshots s JOIN races r "
           "ON r.race_id = s.race_id WHERE is_final = 0 GROUP BY race ORDER BY race",
           "SELECT s.seq, odds_cell(s.snapshot_id, 9, 1, 2, 3) AS t123, odds_cell(s.snapshot_id, 5, 1, 2, 0) AS q12 "
           "FROM snapshots s ORDER BY s.snapshot_id",
           "SELECT w.name, f.win, f.finish FROM race_final f JOIN runners w ON w.name = f.name "
           "WHERE f.finish <= 3 ORDER BY f.race, f.finish",
       }) {
    SCOPED_TRACE(sql);
    // Both the headers and the rows must match, so the views and odds_cell give the same text on
    // either engine.
    const QueryTable a = Ask(*lite.store, sql), b = Ask(*pg.store, sql);
    EXPECT_EQ(a.Header, b.Header);
    EXPECT_EQ(a.Rows, b.Rows);
    // An empty answer would match trivially, so every query must return rows.
    EXPECT_FALSE(a.Rows.empty());
  }
}

}  // namespace
}  // namespace velmora::history
