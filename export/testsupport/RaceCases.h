/*
 * Describes each test race compactly as a `RaceCase`, and `BuildRace` expands it into the
 * `RaceData` a store would hold, filling odds, race card and results from fixed formulas so every
 * value can be recomputed by hand. `FakeRaceData` then serves that one race through the
 * `RaceDataSource` interface. It answers loads only for the same date, course and race, and counts
 * odds and card loads. Tests build the data once, may edit it through `data()` before a run, and
 * compare what the exporter writes against expected files made from the same cases.
 */
#pragma once
// The races of the export tests and a race data source that serves them.
// The same races, with the same formulas, are written out by
// export/testdata/make_golden.py, which made the expected files.

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"
#include "core/RaceDataSource.h"

namespace velmora::test {

// One payout row; `a`, `b`, `c` are horse or bracket numbers, with 0 where the bet type uses
// fewer.
struct PayoutRow {
  BetType type;
  std::int16_t a, b, c;
  std::int32_t money;
};

// All fields have default initialisers so the cases can be written with designated initialisers,
// naming only what differs.
struct RaceCase {
  std::string key{};
  std::int32_t course{};
  std::int16_t kai{}, nichi{};
  std::int32_t race{}, tou{};
  std::vector<std::int32_t> scratch{};
  bool jra{};
  std::string name{};  // race name; empty with no race card
  std::int32_t distance{};
  int postHour{}, postMinute{};
  bool card{};
  std::vector<std::int32_t> order{};              // horses by finishing place
  std::map<std::int32_t, std::int32_t> out{};     // horse -> negative place
  std::map<std::int32_t, std::int32_t> places{};  // place overrides (dead heats)
  std::map<std::int32_t, std::string> margins{};
  std::string time{};
  std::int32_t weather{}, baba{};
  // Explicit single-win odds that replace the formula value after scratches are marked, so they
  // may also replace the value of a scratched horse.
  std::map<std::int32_t, std::int32_t> tansho{};
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> fukusho{};
  // `umaren` is looked up with the lower number first, `umatan` in finishing order.
  std::map<std::pair<int, int>, std::int32_t> umaren{}, umatan{};
  // Keys are sorted triples.
  std::map<std::array<int, 3>, std::int32_t> sanrenpuku{};
  // Either flag clears the matching odds to no-odds and their OK flag.
  bool noPlace = false;
  bool noWide = false;
  std::vector<PayoutRow> pay{};
};

// Sixteen names indexed by horse number minus one, so a case may have at most 16 runners.
inline const std::vector<std::string>& CaseHorseNames() {
  static const std::vector<std::string> names{
      "ｱｲﾈｽﾌｳｼﾞﾝ", "ハルノウララ", "ﾄｳｶｲﾃｲｵｰ",   "ｽﾍﾟｼｬﾙｳｨｰｸ", "ｷﾀｻﾝﾌﾞﾗｯｸﾀﾞｲﾔﾓﾝﾄﾞｽﾄｰﾝ",
      "ﾌﾘｵｰｿ",     "ｱｼﾞｭﾈｲﾄ",      "ｻﾝﾀﾞｰｳｪｰﾌﾞ", "ﾐｽﾀｰｼﾞｮｰ",   "ｾﾝﾄﾗﾙｱｰﾙ",
      "ﾌｼﾞﾉｳｲﾝ",   "ﾏｲﾈﾙ",         "ﾁｬｲﾅﾄｳﾝ",    "ﾊｺﾞﾉﾎﾞｰｲ",   "ﾉﾎﾞﾘﾘｭｳ",
      "ｸﾛｰﾊﾞｰ"};
  return names;
}

inline const std::vector<std::string>& CaseJockeys() {
  // Sixteen entries; the marks and spaces in some of them are kept as written.
  static const std::vector<std::string> jockeys{
      "的場文男", "▲今野忠成", "☆張田京", "△御神本訓史", " 石崎隆之 ", "内田博幸",  "▲的場文男ｼﾞｭﾆｱ長谷川",
      "戸崎圭太", "☆森泰斗",   "酒井忍",  "左海誠二",    "真島大輔",   "△早田功駿", "山崎誠士",
      "繁田健一", "坂井英光"};
  return jockeys;
}

// Weights per horse by index, used by `FillCard`.
inline constexpr std::array<std::int32_t, 16> kCaseHande{560, 540, 545, 0,   550, 520, 535, 570,
                                                         480, 555, 560, 540, 530, 545, 560, 550};
// Body-weight changes per horse by index, used by `FillCard`.
inline constexpr std::array<std::int32_t, 16> kCaseWeight2{4, -6, 0,    1000, 12, -10, 2,   -2,
                                                           0, 8,  1000, -4,   6,  0,   -12, 20};

inline const std::vector<RaceCase>& RaceCases() {
  using B = BetType;
  // Five cases: `oi08` a local race with every bet type paid; `fu09s` with horse 9 scratched and
  // out; `ka12` with a scratch, a dead heat, two horses out and explicit odds overrides; `ur16` a
  // full 16-horse field; `oi05` with no race card and no place or wide odds.
  static const std::vector<RaceCase> cases{
      {.key = "oi08",
       .course = 61,
       .kai = 10,
       .nichi = 3,
       .race = 11,
       .tou = 8,
       .jra = false,
       .name = "第５６回　東京記念　ＳⅠ　ハンデ",
       .distance = 2100,
       .postHour = 20,
       .postMinute = 10,
       .card = true,
       .order = {5, 2, 8, 1, 7, 3, 6, 4},
       .margins =
           {{2, "１　１／２馬身"}, {3, "クビ"}, {4, "ハナ"}, {5, "大差"}, {6, "3馬身"}, {7, "アタマ"}, {8, "2馬身"}},
       .time = "2:13.5",
       .weather = 1,
       .baba = 2,
       .pay = {{B::Tan, 5, 0, 0, 450},
               {B::Fuku, 5, 0, 0, 150},
               {B::Fuku, 2, 0, 0, 210},
               {B::Fuku, 8, 0, 0, 330},
               {B::Wakufuku, 2, 5, 0, 1230},
               {B::Umaren, 2, 5, 0, 1560},
               {B::Wide, 2, 5, 0, 520},
               {B::Wide, 5, 8, 0, 890},
               {B::Wide, 2, 8, 0, 1340},
               {B::Umatan, 5, 2, 0, 3210},
               {B::Sanrenpuku, 2, 5, 8, 4560}}},
      {.key = "fu09s",
       .course = 57,
       .kai = 7,
       .nichi = 2,
       .race = 3,
       .tou = 9,
       .scratch = {9},
       .jra = true,
       .name = "ＪＲＡ交流　かしわ記念",
       .distance = 1600,
       .postHour = 16,
       .postMinute = 40,
       .card = true,
       .order = {3, 1, 4, 2, 6, 5, 8, 7},
       .out = {{9, -1}},
       .margins = {{2, "3/4馬身"}, {3, "2馬身"}, {4, "降着"}, {5, "1/2馬身"}, {6, "ハナ"}, {7, "クビ"}, {8, "5馬身"}},
       .time = "1:39.8",
       .weather = 3,
       .baba = 4,
       .pay = {{B::Tan, 3, 0, 0, 280},
               {B::Fuku, 3, 0, 0, 120},
               {B::Fuku, 1, 0, 0, 340},
               {B::Fuku, 4, 0, 0, 160},
               {B::Wakufuku, 1, 3, 0, 900},
               {B::Umaren, 1, 3, 0, 1020},
               {B::Wide, 1, 3, 0, 400},
               {B::Wide, 3, 4, 0, 300},
               {B::Wide, 1, 4, 0, 1100},
               {B::Umatan, 3, 1, 0, 1890},
               {B::Sanrenpuku, 1, 3, 4, 2340}}},
      {.key = "ka12",
       .course = 62,
       .kai = 12,
       .nichi = 5,
       .race = 10,
       .tou = 12,
       .scratch = {5},
       .jra = true,
       .name = "若潮スプリント",
       .distance = 900,
       .postHour = 19,
       .postMinute = 5,
       .card = true,
       .order = {6, 7, 3, 11, 2, 9, 12, 1, 8, 4},
       .out = {{5, -1}, {10, -3}},
       .places = {{3, 2}},
       .margins = {{7, "ハナ"},
                   {3, "同着"},
                   {11, "1馬身"},
                   {2, "クビ"},
                   {9, "大差"},
                   {12, "2馬身"},
                   {1, "1/2馬身"},
                   {8, "3馬身"},
                   {4, "4馬身"}},
       .time = "0:58.1",
       .weather = 4,
       .baba = 3,
       .tansho = {{1, -1}, {6, 179}, {12, 12345}},
       .fukusho = {{1, {-1, -1}}, {12, {900, 10000}}},
       .umaren = {{{1, 2}, 100000}},
       .umatan = {{{2, 1}, 100000}},
       .sanrenpuku = {{{1, 2, 3}, 123456}},
       .pay = {{B::Tan, 6, 0, 0, 12340},
               {B::Fuku, 6, 0, 0, 2100},
               {B::Fuku, 7, 0, 0, 180},
               {B::Fuku, 3, 0, 0, 330},
               {B::Wakufuku, 5, 6, 0, 5000},
               {B::Wakufuku, 3, 5, 0, 2200},
               {B::Umaren, 6, 7, 0, 4400},
               {B::Umaren, 3, 6, 0, 6600},
               {B::Wide, 6, 7, 0, 1000},
               {B::Wide, 3, 6, 0, 1500},
               {B::Wide, 3, 7, 0, 300},
               {B::Umatan, 6, 7, 0, 9900},
               {B::Umatan, 6, 3, 0, 13000},
               {B::Sanrenpuku, 3, 6, 7, 12345670}}},
      {.key = "ur16",
       .course = 56,
       .kai = 1,
       .nichi = 1,
       .race = 12,
       .tou = 16,
       .jra = false,
       .name = "Ｃ１　一組",
       .distance = 1500,
       .postHour = 16,
       .postMinute = 50,
       .card = true,
       .order = {16, 1, 15, 2, 14, 3, 13, 4, 12, 5, 11, 6, 10, 7, 9, 8},
       .margins = {{1, "1 1/4馬身"}, {15, "アタマ"}, {2, "3/4馬身"}, {14, "2 1/2馬身"}, {3, "クビ"}},
       .time = "1:33.0",
       .weather = 2,
       .baba = 1,
       .pay = {{B::Tan, 16, 0, 0, 1230},
               {B::Fuku, 16, 0, 0, 300},
               {B::Fuku, 1, 0, 0, 140},
               {B::Fuku, 15, 0, 0, 500},
               {B::Wakufuku, 1, 8, 0, 1400},
               {B::Umaren, 1, 16, 0, 2580},
               {B::Wide, 1, 16, 0, 700},
               {B::Wide, 15, 16, 0, 1200},
               {B::Wide, 1, 15, 0, 650},
               {B::Umatan, 16, 1, 0, 5550},
               {B::Sanrenpuku, 1, 15, 16, 8800}}},
      {.key = "oi05",
       .course = 61,
       .kai = 3,
       .nichi = 4,
       .race = 1,
       .tou = 5,
       .jra = false,
       .name = "",
       .distance = 1200,
       .postHour = 14,
       .postMinute = 50,
       .card = false,
       .order = {2, 4, 1, 5, 3},
       .margins = {{4, "2馬身"}, {1, "クビ"}, {5, "ハナ"}, {3, "大差"}},
       .time = "1:14.9",
       .weather = 7,
       .baba = 0,
       .noPlace = true,
       .noWide = true,
       .pay = {{B::Tan, 2, 0, 0, 310},
               {B::Fuku, 2, 0, 0, 110},
               {B::Fuku, 4, 0, 0, 130},
               {B::Umaren, 2, 4, 0, 650},
               {B::Umatan, 2, 4, 0, 1200},
               {B::Sanrenpuku, 1, 2, 4, 900}}},
  };
  return cases;
}

// An unknown key returns the first case instead of failing.
inline const RaceCase& FindCase(std::string_view key) {
  for (const RaceCase& c : RaceCases())
    if (c.key == key) return c;
  return RaceCases().front();
}

inline const DateTime kCaseDate = DateTime::FromDate(2007, 3, 13);
// Adds the time-of-day serial to the date's serial, so `CaseStamp(15, 12)` is the case date at
// 15:12.
inline DateTime CaseStamp(int hour, int minute) {
  return DateTime(kCaseDate.Serial() + DateTime::FromTime(hour, minute).Serial());
}

// One race's data as the store would hold it after its loads.
struct RaceData {
  KaisaiRecord meeting;
  std::int32_t race = 0;
  // Each flag makes the matching load report the file as missing.
  bool hasOdds = true, hasCard = true, hasResults = true;
  RaceInfo info;
  RaceResult result;
  // The odds are kept on the heap and copied out field by field by the getters.
  std::unique_ptr<RaceOdds> odds = std::make_unique<RaceOdds>();
  // Three distinct stamps let tests tell which source a written file took its stamp from.
  DateTime oddsStamp = CaseStamp(15, 12), cardStamp = CaseStamp(9, 5), resultsStamp = CaseStamp(16, 47);
};

namespace detail {

// Fills every odds table for horses 1 to `kMaxHorses`: horses beyond the field get `kNoOdds`, any
// combination that includes a scratched horse gets `kOddsOut`, and the rest take a formula value
// unless the case overrides it.
inline void FillOdds(const RaceCase& c, RaceOdds& o) {
  const std::set<int> s(c.scratch.begin(), c.scratch.end());
  const int n = c.tou;
  // True when any horse of the combination is scratched.
  auto out = [&](std::initializer_list<int> hs) {
    return std::any_of(hs.begin(), hs.end(), [&](int h) { return s.count(h) > 0; });
  };
  for (int h = 1; h <= kMaxHorses; ++h) {
    auto e = static_cast<std::size_t>(h - 1);
    // For horse 3 in a field of 8: 10*9 + 9 + 7 = 106.
    o.TanFukuWaku.Tansho[e] = h > n ? kNoOdds : s.count(h) ? kOddsOut : 10 * h * h + 3 * h + 7;
    const bool priced = h <= n && !c.noPlace;
    // Horse 3 gives a lower value of 16 and an upper value of 24; with `noPlace` every horse has
    // no odds.
    o.TanFukuWaku.Fukusho[e][0] = !priced ? kNoOdds : s.count(h) ? kOddsOut : 10 + 2 * h;
    o.TanFukuWaku.Fukusho[e][1] = !priced ? kNoOdds : s.count(h) ? kOddsOut : 15 + 3 * h;
  }
  // Applied after the loop, so overrides win even over `kOddsOut`; `ka12` sets horse 1 to -1 this
  // way.
  for (auto [h, v] : c.tansho) o.TanFukuWaku.Tansho[static_cast<std::size_t>(h - 1)] = v;
  for (auto [h, v] : c.fukusho) {
    o.TanFukuWaku.Fukusho[static_cast<std::size_t>(h - 1)][0] = v.first;
    o.TanFukuWaku.Fukusho[static_cast<std::size_t>(h - 1)][1] = v.second;
  }
  // Bracket odds fill all 64 pairs whatever the field size and are symmetric: brackets 2 and 5
  // give 30 + 10 + 15 = 55.
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; b <= 8; ++b)
      o.TanFukuWaku.Wakuren[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] =
          30 + 5 * std::min(a, b) + 3 * std::max(a, b);
  o.TanFukuWaku.TanshoOK = o.TanFukuWaku.WakurenOK = true;
  o.TanFukuWaku.FukushoOK = !c.noPlace;
  for (int a = 1; a <= kMaxHorses; ++a) {
    for (int b = 1; b <= kMaxHorses; ++b) {
      const auto ea = static_cast<std::size_t>(a - 1), eb = static_cast<std::size_t>(b - 1);
      const int lo = std::min(a, b), hi = std::max(a, b);
      // Same horse twice or a horse beyond the field has no odds.
      const bool none = a == b || a > n || b > n;
      const bool x = out({a, b});
      auto um = c.umaren.find({lo, hi});
      // Scratches are checked before overrides, so an override on a scratched pair never shows.
      // Horses 2 and 5 give 100 + 34 + 25 = 159.
      o.Umaren.Umaren[ea][eb] = none                   ? kNoOdds
                                : x                    ? kOddsOut
                                : um != c.umaren.end() ? um->second
                                                       : 100 + 17 * lo + 5 * hi;
      // Horses 2 and 5 give a lower value of 27 and an upper value of 50.
      o.Wide.Lower[ea][eb] = none || c.noWide ? kNoOdds : x ? kOddsOut : 20 + lo + hi;
      o.Wide.Upper[ea][eb] = none || c.noWide ? kNoOdds : x ? kOddsOut : 40 + lo * hi;
      auto ut = c.umatan.find({a, b});
      // Ordered, so 5 then 2 gives 200 + 65 + 14 = 279, but 2 then 5 gives 261.
      o.Umatan.Umatan[ea][eb] = none                   ? kNoOdds
                                : x                    ? kOddsOut
                                : ut != c.umatan.end() ? ut->second
                                                       : 200 + 13 * a + 7 * b;
      for (int d = 1; d <= kMaxHorses; ++d) {
        const auto ed = static_cast<std::size_t>(d - 1);
        // A triple needs three different horses, all within the field.
        const bool noneT = none || d == a || d == b || d > n;
        const bool xT = out({a, b, d});
        // Sorting makes every order of a triple share one `三連複` value: {1,2,3} gives 1000 + 20 +
        // 10 + 3 = 1033.
        std::array<int, 3> t{a, b, d};
        std::sort(t.begin(), t.end());
        auto sp = c.sanrenpuku.find(t);
        o.Sanrenpuku.Odds[ea][eb][ed] = noneT                      ? kNoOdds
                                        : xT                       ? kOddsOut
                                        : sp != c.sanrenpuku.end() ? sp->second
                                                                   : 1000 + 20 * t[0] + 5 * t[1] + t[2];
        // Unsorted, so 1,2,3 gives 3067 while 3,2,1 gives 3167.
        o.Sanrentan.Odds[ea][eb][ed] = noneT ? kNoOdds : xT ? kOddsOut : 3000 + 50 * a + 7 * b + d;
      }
    }
  }
  // Only the wide and place tables can be marked as absent.
  o.Umaren.OK = o.Umatan.OK = o.Sanrenpuku.OK = o.Sanrentan.OK = true;
  o.Wide.OK = !c.noWide;
}

// Copies the case's identity into the card and gives each runner a name, jockey, weight and body
// weight; scratched horses keep their entries.
inline void FillCard(const RaceCase& c, const KaisaiRecord& m, RaceInfo& info) {
  info.Date = m.Date;
  info.Course = c.course;
  info.RaceNo = c.race;
  info.Tou = c.tou;
  info.Kai = c.kai;
  info.Nichi = c.nichi;
  info.Name = c.name;
  info.Track = "ダ";
  info.Distance = c.distance;
  info.StartTime = CaseStamp(c.postHour, c.postMinute);
  for (int h = 1; h <= c.tou; ++h) {
    const auto e = static_cast<std::size_t>(h - 1);
    // Every bracket is 0 and only horse 1 has a trainer.
    info.Horse.Waku[e] = 0;
    info.Horse.Name[e] = CaseHorseNames()[e];
    info.Horse.Jockey[e] = CaseJockeys()[e];
    info.Horse.Trainer[e] = h == 1 ? "小久保智" : "";
    info.Horse.Hande[e] = kCaseHande[e];
    // Horse 1 weighs 457 and each following horse 7 more.
    info.Horse.Weight1[e] = 450 + 7 * h;
    info.Horse.Weight2[e] = kCaseWeight2[e];
  }
}

// Places come from finishing order, are then overridden by `places` for dead heats and by `out`
// with negative values. For `ka12`, horse 3 is third by order and then set to 2 alongside horse 7,
// while horses 5 and 10, absent from the order, get -1 and -3.
inline void FillResult(const RaceCase& c, const KaisaiRecord& m, RaceResult& r) {
  r.Date = m.Date;
  r.Course = c.course;
  r.RaceNo = c.race;
  r.Kai = c.kai;
  r.Nichi = c.nichi;
  r.Tou = c.tou;
  r.Weather = c.weather;
  r.Baba = c.baba;
  for (int h = 1; h <= c.tou; ++h)
    r.HorseName[static_cast<std::size_t>(h - 1)] = CaseHorseNames()[static_cast<std::size_t>(h - 1)];
  for (std::size_t i = 0; i < c.order.size(); ++i)
    r.Cyaku[static_cast<std::size_t>(c.order[i] - 1)] = static_cast<std::int32_t>(i) + 1;
  for (auto [h, p] : c.places) r.Cyaku[static_cast<std::size_t>(h - 1)] = p;
  for (auto [h, p] : c.out) r.Cyaku[static_cast<std::size_t>(h - 1)] = p;
  for (const auto& [h, m2] : c.margins) r.Cyakusa[static_cast<std::size_t>(h - 1)] = m2;
  // Only the winner carries the race time.
  r.Time[static_cast<std::size_t>(c.order.front() - 1)] = c.time;
  for (const PayoutRow& p : c.pay) {
    // `PayCount` is indexed by the bet type's value minus one; rows of a type fill its slots in
    // case order.
    auto& count = r.PayCount[static_cast<std::size_t>(p.type) - 1];
    Payment* slot = r.Slot(p.type, count++);
    // When `Slot` returns null the row is dropped, but both counters still advance.
    if (slot != nullptr) *slot = Payment{p.a, p.b, p.c, p.money};
    ++r.Pay;
  }
}

}  // namespace detail

// The meeting always claims 12 races, whatever the case's race number. The card is filled only
// when the case has one, while odds and results are always filled.
inline RaceData BuildRace(const RaceCase& c) {
  RaceData d;
  KaisaiRecord& m = d.meeting;
  d.race = c.race;
  m.Date = kCaseDate;
  m.Kai = c.kai;
  m.Nichi = c.nichi;
  m.Course = c.course;
  m.RaceNo = 12;
  const int slot = KaisaiRecord::Slot(c.race);
  m.Tou[slot] = static_cast<std::int16_t>(c.tou);
  // Sixteen '0' characters with '1' at each scratched horse: `fu09s` sets position 8 for horse 9.
  m.Scratch[slot] = std::string(16, '0');
  for (int h : c.scratch) m.Scratch[slot][static_cast<std::size_t>(h - 1)] = '1';
  m.StartTime[slot] = CaseStamp(c.postHour, c.postMinute);
  detail::FillOdds(c, *d.odds);
  d.hasCard = c.card;
  if (c.card) detail::FillCard(c, m, d.info);
  detail::FillResult(c, m, d.result);
  return d;
}

// A race data store holding one race; loads of any other race fail.
class FakeRaceData : public RaceDataSource {
 public:
  // Serves one race; tests reach its data through `data()` to change flags or values before a run.
  explicit FakeRaceData(RaceData data) : d_(std::move(data)) {}

  void SetFolder(const std::filesystem::path& dataFolder) override { folder = dataFolder; }
  RaceFileLoad LoadOdds(const KaisaiRecord& m, std::int32_t race, std::int32_t) override {
    // Counted even when the load fails, so a test can prove a run refused before asking for odds.
    ++oddsLoads;
    return Loaded(d_.hasOdds && Same(m, race));
  }
  RaceFileLoad LoadRaceform(const KaisaiRecord& m, std::int32_t race) override {
    ++cardLoads;
    return Loaded(d_.hasCard && Same(m, race));
  }
  RaceFileLoad LoadSeiseki(const KaisaiRecord& m, std::int32_t race) override {
    return Loaded(d_.hasResults && Same(m, race));
  }
  // With no card the reader gets a default-constructed `RaceInfo`, which is how a missing card
  // reaches the titles.
  void GetRaceInfo(RaceInfo& out) const override { out = d_.hasCard ? d_.info : RaceInfo{}; }
  void GetRaceResult(RaceResult& out) const override { out = d_.result; }
  void GetTanFukuWakuOdds(TanFukuWakuOdds& out) const override { out = d_.odds->TanFukuWaku; }
  void GetUmarenOdds(UmarenOdds& out) const override { out = d_.odds->Umaren; }
  void GetWideOdds(WideOdds& out) const override { out = d_.odds->Wide; }
  void GetUmatanOdds(UmatanOdds& out) const override { out = d_.odds->Umatan; }
  void GetSanrenpukuOdds(SanrenpukuOdds& out) const override { out = d_.odds->Sanrenpuku; }
  void GetSanrentanOdds(SanrentanOdds& out) const override { out = d_.odds->Sanrentan; }
  DateTime UpdateOdds() const override { return d_.oddsStamp; }
  DateTime UpdateRaceform() const override { return d_.cardStamp; }
  DateTime UpdateSeiseki() const override { return d_.resultsStamp; }

  RaceData& data() { return d_; }
  std::filesystem::path folder;
  int oddsLoads = 0;
  int cardLoads = 0;

 private:
  // Only two outcomes are produced: read, or missing.
  static RaceFileLoad Loaded(bool read) {
    return RaceFileLoad::Of(read ? RaceFileOutcome::Read : RaceFileOutcome::Missing);
  }
  // Matches on race, date and course only; meeting round and day are not compared.
  bool Same(const KaisaiRecord& m, std::int32_t race) const {
    return race == d_.race && m.Date == d_.meeting.Date && m.Course == d_.meeting.Course;
  }

  RaceData d_;
};

}  // namespace velmora::test
