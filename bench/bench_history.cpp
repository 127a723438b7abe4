// The odds history over a month of simulated racing: a meeting a day for 22
// days (the simulated site's day model, run in-process: the same races,
// runners, results and odds the site would serve, without HTTP), each race
// with 30 timeline snapshots a minute apart up to its post time plus its
// final odds file, race card and results, as the program's downloads leave
// them. The files are written when the program starts (some seconds).
//
//   BM_Import          history update of the month into a new SQLite
//                      database: MB/s of race files and snapshots read
//                      (target >= 100 MB/s); db_to_files: the database's
//                      size against the files it holds (target <= 0.25)
//   BM_RaceFinalDay    SELECT * FROM race_final for one day, on a year of
//                      data (target < 10 ms)
//   BM_HorseHistory    one horse's earlier races (HorseHistory) on a year
//                      of data (target < 50 ms)
// The year: the month's database copied twelve times with its days moved
// on by 31 days each (every table, the snapshots and packs too).
//
//   build/release/bench/bench_history [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "history/CheckedOddsReader.h"
#include "history/HistoryImport.h"
#include "history/HistoryStore.h"
#include "history/OddsPack.h"
#include "core/clsCommon.h"
#include "core/RegularFile.h"
#include "racefiles/RaceFileCheck.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceformFile.h"
#include "racefiles/SeisekiFile.h"
#include "racefiles/Timeline.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimRaceModel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// VELMORA_BENCH_DAYS=n makes a shorter month (a profile's quick run).
const int kDays = std::getenv("VELMORA_BENCH_DAYS") ? std::atoi(std::getenv("VELMORA_BENCH_DAYS")) : 22;
// Each race gets this many odds snapshots. MakeDay takes them one minute apart, and the last one
// is taken one minute before post time.
constexpr int kSnapshots = 30;
// Day d of the month is kFirstDay plus d days. MakeYear selects the month's meetings with day <
// '2024-07-01', so from this start that filter finds every simulated day only while
// VELMORA_BENCH_DAYS is at most 28.
const DateTime kFirstDay = DateTime::FromDate(2024, 6, 3);

// Clears the target, then copies the sold flag of each pool and every cell from the simulator's
// odds. Trio and Trifecta take horse numbers from 1, so the 0-based indices are passed as a+1,
// b+1, c+1. The triple loop calls each of them kMaxHorses³ times per snapshot.
void ToRaceOdds(const spat4sim::SimOdds& s, RaceOdds& o) {
  OddsFile::ClearOdds(o);
  auto& w = o.TanFukuWaku;
  w.TanshoOK = s.Sold(BetType::Tan);
  w.FukushoOK = s.Sold(BetType::Fuku);
  w.WakurenOK = s.Sold(BetType::Wakufuku);
  w.WakutanOK = s.Sold(BetType::Wakutan);
  o.Umaren.OK = s.Sold(BetType::Umaren);
  o.Wide.OK = s.Sold(BetType::Wide);
  o.Umatan.OK = s.Sold(BetType::Umatan);
  o.Sanrenpuku.OK = s.Sold(BetType::Sanrenpuku);
  o.Sanrentan.OK = s.Sold(BetType::Sanrentan);
  for (int a = 0; a < kMaxHorses; ++a) {
    w.Tansho[a] = s.win[a];
    w.Fukusho[a] = s.place[a];
    for (int b = 0; b < kMaxHorses; ++b) {
      o.Umaren.Umaren[a][b] = s.umaren[a][b];
      o.Umatan.Umatan[a][b] = s.umatan[a][b];
      o.Wide.Lower[a][b] = s.wideLower[a][b];
      o.Wide.Upper[a][b] = s.wideUpper[a][b];
      for (int c = 0; c < kMaxHorses; ++c) {
        o.Sanrenpuku.Odds[a][b][c] = s.Trio(a + 1, b + 1, c + 1);
        o.Sanrentan.Odds[a][b][c] = s.Trifecta(a + 1, b + 1, c + 1);
      }
    }
  }
  // The bracket pools always fill an 8 × 8 grid, whatever the field size.
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      w.Wakuren[a][b] = s.wakuren[a][b];
      w.Wakutan[a][b] = s.wakutan[a][b];
    }
}

// Builds the race card from the meeting and the simulated race. Runner number n goes into array
// index n-1. Every race gets the same track value.
RaceInfo CardOf(const KaisaiRecord& m, const spat4sim::SimRace& r) {
  RaceInfo c;
  c.Date = m.Date;
  c.Course = m.Course;
  c.RaceNo = r.number;
  c.Tou = r.FieldSize();
  c.Kai = m.Kai;
  c.Nichi = m.Nichi;
  c.Name = r.name;
  c.Joken = r.conditions;
  c.Track = "ダ";
  c.Distance = r.distance;
  c.StartTime = r.postTime;
  for (const spat4sim::SimRunner& h : r.runners) {
    const int e = h.number - 1;
    c.Horse.Waku[e] = h.bracket;
    c.Horse.Name[e] = h.name;
    // substr(0, 3) counts bytes, so this keeps the first three bytes of the UTF-8 text.
    c.Horse.Sex[e] = h.sexAge.substr(0, 3);
    c.Horse.Jockey[e] = h.jockey;
    c.Horse.Hande[e] = h.carriedTenths;
    c.Horse.Weight1[e] = h.bodyWeight;
    // A first weighing stores the kFirstWeighing marker instead of a weight change.
    c.Horse.Weight2[e] = h.firstWeighing ? kFirstWeighing : h.weightChange;
    c.Horse.Scratch[e] = h.IsScratched() ? 1 : 0;
  }
  return c;
}

// Builds the results record. Each payout goes into the first slot of its bet type whose Uma1 is
// still 0. For example, a second payout of one type finds slot 0 taken and fills slot 1. A payout
// that finds no free slot is dropped. PayCount is indexed by type minus one, and Pay counts all
// stored payouts.
RaceResult ResultOf(const KaisaiRecord& m, const spat4sim::SimRace& r, const spat4sim::SimResult& s) {
  RaceResult x;
  x.Date = m.Date;
  x.Course = m.Course;
  x.RaceNo = r.number;
  x.Name = r.name;
  x.Distance = r.distance;
  x.Tou = r.FieldSize();
  x.StartTime = r.postTime;
  x.Weather = s.weather;
  x.Baba = s.going;
  for (const spat4sim::SimRunner& h : r.runners) {
    const int e = h.number - 1;
    x.HorseName[e] = h.name;
    x.Jocky[e] = h.jockey;
    x.Cyaku[e] = s.Cyaku(h.number);
    // When Row returns null, time and margin keep their defaults.
    if (const spat4sim::SimFinish* f = s.Row(h.number)) {
      x.Time[e] = f->time;
      x.Cyakusa[e] = f->margin;
    }
  }
  for (const spat4sim::SimPayout& p : s.payouts) {
    for (int slot = 0; slot < RaceResult::SlotCount(p.type); ++slot) {
      Payment* pay = x.Slot(p.type, slot);
      if (pay->Uma1 != 0) continue;
      *pay = Payment{static_cast<std::int16_t>(p.first), static_cast<std::int16_t>(p.second),
                     static_cast<std::int16_t>(p.third), p.yen};
      ++x.PayCount[static_cast<std::size_t>(p.type) - 1];
      ++x.Pay;
      break;
    }
  }
  return x;
}

// The fixture every benchmark shares. Members initialise in declaration order, so home, clock and
// ui exist before env is built from them, and the paths below are derived from home. Construction
// writes the month's files, imports them into monthDb, then builds yearDb from it.
struct Month {
  test::TempDir home;
  ManualClock clock{kFirstDay};
  ScriptedUserInterface ui;
  Environment env{home.path(), clock, ui};
  fs::path data = home / "data";
  // Maps a date's serial to that day's meetings, always one per day. Import's callback looks days
  // up here.
  std::map<double, std::vector<KaisaiRecord>> meetings;
  // Counts bytes as encoded to CP932, that is, as they lie on disk.
  std::uint64_t fileBytes = 0;
  std::string error;
  fs::path monthDb = home / "month.sqlite3";
  fs::path yearDb = home / "year.sqlite3";
  std::string dayOfYear;  // a day of the year's database
  std::string horse;      // a horse of the year's database

  // Encodes before counting so fileBytes matches the file size. A failed write is printed but does
  // not stop the setup.
  void Write(const fs::path& file, const std::string& utf8) {
    const std::string bytes = text::EncodeCp932(utf8);
    fileBytes += bytes.size();
    if (!WriteFileAtomic(file, bytes, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }

  // Seeds the simulator with d+1, so each day differs and every run repeats the same month. Only
  // the first meeting of the day is used. For each race it writes the card, the 30 timeline
  // snapshots, the final odds file and the results file.
  void MakeDay(int d) {
    const DateTime date = kFirstDay.AddDays(d);
    const spat4sim::SimDay sim = spat4sim::SimDay::Generate(static_cast<std::uint64_t>(d) + 1, date);
    const spat4sim::SimMeeting& sm = sim.Meetings()[0];
    KaisaiRecord m;
    m.Date = date;
    m.Course = sm.courseCode;
    m.Kai = static_cast<std::int16_t>(sm.kai);
    m.Nichi = static_cast<std::int16_t>(sm.nichi);
    m.RaceNo = static_cast<std::int32_t>(sm.races.size());
    for (const spat4sim::SimRace& r : sm.races) {
      const int slot = KaisaiRecord::Slot(r.number);
      m.Tou[slot] = static_cast<std::int16_t>(r.FieldSize());
      m.StartTime[slot] = r.postTime;
      m.Name[slot] = r.name;
      m.Distance[slot] = static_cast<std::int16_t>(r.distance);
      // Adds one character per runner, in runner order.
      for (const spat4sim::SimRunner& h : r.runners) m.Scratch[slot] += h.IsScratched() ? "1" : "0";
    }
    fs::create_directories(DayFolder(data, date));
    Timeline timeline(env);
    timeline.SetFolder(data);
    auto odds = std::make_unique<RaceOdds>();
    for (const spat4sim::SimRace& r : sm.races) {
      const auto model = spat4sim::SimRaceModel::At(sim, 0, r.number);
      Write(RaceFilePath(data, date, m.Course, r.number, "出馬表.RF"), RaceformFile::Build(CardOf(m, r), r.postTime));
      std::string last;
      for (int k = 0; k < kSnapshots; ++k) {
        // k=0 gives 30 minutes before post time, and k=29 gives 1 minute before.
        const DateTime at = r.postTime.AddMinutes(k - kSnapshots);
        ToRaceOdds(model->OddsAt(at), *odds);
        // The snapshot is encoded once. The same bytes go to the timeline, and the last ones are
        // also written as the final odds file.
        last = text::EncodeCp932(OddsFile::Build(m, r.number, *odds, at));
        fileBytes += last.size();
        timeline.SaveTimeline(m, r.number, last);
      }
      // The final odds file is a separate file holding the last snapshot again, so its bytes are
      // counted a second time.
      fileBytes += last.size();
      WriteFileAtomic(RaceFilePath(data, date, m.Course, r.number, "オッズ.ODD"), last);
      std::string seiseki;
      SeisekiFile::Build(ResultOf(m, r, model->Result()), r.FieldSize(), model->FinalTime(), seiseki, error);
      Write(RaceFilePath(data, date, m.Course, r.number, "成績.SEI"), seiseki);
    }
    // Adds Timeline::kIndexBytes once per day.
    fileBytes += Timeline::kIndexBytes;
    meetings[date.Serial()] = {m};
  }

  // Removes the database together with its WAL and SHM files, so each call starts from an empty
  // store. Days missing from meetings return nullopt to the import. The TRUNCATE checkpoint moves
  // the WAL into the main file, so Size(db) afterwards includes every imported row.
  history::ImportSummary Import(const fs::path& db) {
    fs::remove(db);
    fs::remove(db.string() + "-wal");
    fs::remove(db.string() + "-shm");
    auto opened = history::OpenHistory(db.string(), history::Access::ReadWrite);
    if (!opened) {
      std::fprintf(stderr, "%s\n", opened.status.message.c_str());
      return {};
    }
    history::HistoryImport import(*opened.store, data, [this](DateTime day, std::string*) {
      auto it = meetings.find(day.Serial());
      return it == meetings.end() ? std::nullopt : std::optional(it->second);
    });
    auto summary = import.Update({}, {});
    opened.store->Query("PRAGMA wal_checkpoint(TRUNCATE)");
    return summary;
  }

  // The month's database twelve times over, days moved on by 31 each time.
  void MakeYear() {
    // The copied month is the first of the twelve, and the loop adds the other eleven.
    fs::copy_file(monthDb, yearDb, fs::copy_options::overwrite_existing);
    auto opened = history::OpenHistory(yearDb.string(), history::Access::ReadWrite);
    std::string sql = "BEGIN;";
    // Copy k shifts days by 31k, race ids by k·1,000,000 and snapshot ids by k·100,000,000. The
    // filters on day, race_id and snapshot_id pick only the original month's rows, so rows
    // inserted earlier in the same script are not copied again. For example, with k=3, race 42 on
    // 2024-06-03 becomes race 3000042 on 2024-09-04.
    for (int k = 1; k < 12; ++k) {
      const std::string K = std::to_string(k), shift = "'+" + std::to_string(31 * k) + " days'";
      const std::string race = "race_id + " + K + " * 1000000", snap = "snapshot_id + " + K + " * 100000000";
      sql += "INSERT INTO meetings SELECT date(day, " + shift + "), course, course_name, kai, nichi, races, weather "
             "FROM meetings WHERE day < '2024-07-01';"
             "INSERT INTO races SELECT " + race + ", date(day, " + shift + "), course, race, name, conditions, track, "
             "distance, post_time, runners, weather, going, final_snapshot + " + K + " * 100000000 FROM races "
             "WHERE race_id < 1000000;"
             "INSERT INTO runners SELECT " + race + ", horse, bracket, name, sex, jockey, trainer, weight_carried, "
             "body_weight, weight_change, scratched FROM runners WHERE race_id < 1000000;"
             "INSERT INTO results SELECT " + race + ", horse, name, finish, margin, time, positions FROM results "
             "WHERE race_id < 1000000;"
             "INSERT INTO payout_rows SELECT " + race + ", bet_type, slot, combination, amount FROM payout_rows "
             "WHERE race_id < 1000000;"
             "INSERT INTO snapshots SELECT " + snap + ", " + race + ", seq, number, is_final, taken_at, runners "
             "FROM snapshots WHERE snapshot_id < 100000000;"
             "INSERT INTO odds_win SELECT " + snap + ", horse, win, place_lo, place_hi, popularity FROM odds_win "
             "WHERE snapshot_id < 100000000;"
             "INSERT INTO odds_pack SELECT " + snap + ", pool, cells FROM odds_pack WHERE snapshot_id < 100000000;";
    }
    // The whole year goes in as one transaction. ANALYZE then gives the query planner statistics
    // for the timed queries.
    sql += "COMMIT; PRAGMA wal_checkpoint(TRUNCATE); ANALYZE;";
    auto r = opened.store->Query(sql);
    if (!r.status) std::fprintf(stderr, "year: %s\n", r.status.message.c_str());
    // 31·6+3 = 189 days on: the fourth day of the month as copied the sixth time, so the month
    // needs at least four days.
    dayOfYear = kFirstDay.AddDays(31 * 6 + 3).Format("yyyy-mm-dd");
    // Picks the name with the most runner rows, so HorseHistory has the most races to find. It
    // stays empty if the query fails.
    auto h = opened.store->Query("SELECT name FROM runners GROUP BY name ORDER BY count(*) DESC LIMIT 1");
    if (h.status && !h.table.Rows.empty()) horse = h.table.Rows[0][0].value_or("");
  }

  Month() {
    for (int d = 0; d < kDays; ++d) MakeDay(d);
    Import(monthDb);
    // VELMORA_BENCH_KEEP_DB=FILE keeps a copy of the month's database (the
    // README's examples were asked of it).
    if (const char* keep = std::getenv("VELMORA_BENCH_KEEP_DB"))
      fs::copy_file(monthDb, keep, fs::copy_options::overwrite_existing);
    MakeYear();
  }
};

// A function-local static builds the fixture once, on the first benchmark's call and outside its
// timed loop. Every benchmark after that shares it.
Month& TheMonth() {
  static Month month;
  return month;
}

// Returns 0 instead of throwing when the file is missing.
std::uint64_t Size(const fs::path& p) {
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// Each iteration imports the month from scratch into import.sqlite3. For example, a 25 MB database
// from 100 MB of files gives db_to_files 0.25.
void BM_Import(benchmark::State& state) {
  Month& m = TheMonth();
  const fs::path db = m.home / "import.sqlite3";
  history::ImportSummary last;
  for (auto _ : state) last = m.Import(db);
  if (last.imported != kDays) state.SkipWithError("not every day was imported");
  state.SetBytesProcessed(static_cast<std::int64_t>(last.bytesRead) * state.iterations());
  state.counters["files_MB"] = static_cast<double>(last.bytesRead) / 1e6;
  state.counters["db_MB"] = static_cast<double>(Size(db)) / 1e6;
  state.counters["db_to_files"] = static_cast<double>(Size(db)) / static_cast<double>(last.bytesRead);
  state.counters["year_db_MB"] = static_cast<double>(Size(m.yearDb)) / 1e6;
  state.counters["snapshots"] = static_cast<double>(last.filesRead);
}
// One iteration per repetition, since each run rebuilds the database. Repetitions are reported
// individually, not only as aggregates.
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

void BM_RaceFinalDay(benchmark::State& state) {
  Month& m = TheMonth();
  auto opened = history::OpenHistory(m.yearDb.string(), history::Access::ReadOnly);
  std::size_t rows = 0;
  for (auto _ : state) {
    // Counts the race_final rows of the chosen day, so a wrong day shows up as rows = 0.
    auto r = opened.store->Query("SELECT * FROM race_final WHERE day = '" + m.dayOfYear + "'");
    rows = r.table.Rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RaceFinalDay)->Unit(benchmark::kMillisecond);

void BM_HorseHistory(benchmark::State& state) {
  Month& m = TheMonth();
  auto opened = history::OpenHistory(m.yearDb.string(), history::Access::ReadOnly);
  std::size_t races = 0;
  for (auto _ : state) {
    // Times the lookup of the horse chosen in MakeYear.
    races = opened.store->HorseHistory(m.horse).races.size();
    benchmark::DoNotOptimize(races);
  }
  state.counters["races"] = static_cast<double>(races);
  // Reports the year's race count, so the timing can be read against the table size.
  auto n = opened.store->Query("SELECT count(*) FROM races");
  if (n.status) state.counters["year_races"] = std::stod(n.table.Rows[0][0].value_or("0"));
}
BENCHMARK(BM_HorseHistory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The steps of one odds file's import, for where the time goes: 0 reading
// and decoding, 1 the damage check, 2 the store's reader (not used by the
// import), 3 the import's reader of a checked file, 4 the packing.
void BM_OddsFileSteps(benchmark::State& state) {
  Month& m = TheMonth();
  // The map is ordered by date serial, so this is the month's first day.
  const KaisaiRecord& meeting = m.meetings.begin()->second[0];
  const fs::path file = RaceFilePath(m.data, meeting.Date, meeting.Course, 1, "オッズ.ODD");
  // Loaded once, outside the loop, so steps 1 to 4 all work on the same text.
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile);
  auto odds = std::make_unique<RaceOdds>();
  std::vector<std::int64_t> grid, previous;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: benchmark::DoNotOptimize(clsCommon::LoadFile(file, filelimit::kRaceFile)); break;
      case 1: benchmark::DoNotOptimize(racefile::CheckOddsText(text)); break;
      case 2:
        OddsFile::ClearOdds(*odds);
        benchmark::DoNotOptimize(OddsFile::Read(text, *odds));
        break;
      case 3: {
        OddsFile::ClearOdds(*odds);
        DateTime stamp;
        std::int32_t tou = 0;
        benchmark::DoNotOptimize(history::ReadCheckedOdds(text, *odds, {}, stamp, tou));
        break;
      }
      default:
        for (int pool : history::pack::kPools) {
          history::pack::Grid(*odds, pool, grid);
          benchmark::DoNotOptimize(history::pack::PackDelta(grid, previous));
        }
    }
  }
  // Every step reports the file's size as its bytes, so the MB/s figures of the five steps compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
// The argument selects the step, 0 to 4, as the comment above BM_OddsFileSteps numbers them.
BENCHMARK(BM_OddsFileSteps)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
