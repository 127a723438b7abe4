/*
 * Builds the spreadsheet odds text: Build clamps the field size and appends the seven blocks in
 * order, each helper writing whole lines that Line ends with CR LF. Every block is laid out for 16
 * horses; horses and combinations past the field become empty cells or comma-only lines, so the
 * shape does not depend on the field size. The runner block ranks win and place odds with
 * Popularity, which sorts keys with clsCommon::QuickSort.
 */
#include "export/CsvOddsText.h"

#include <algorithm>
#include <limits>

#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora {
namespace {

constexpr int kBrackets = 8;
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kRunnerHeading =
    "枠番,馬番,馬名,騎手,斤量,調教師,馬体重,増減,単勝,単勝人気,複勝L,複勝H,複勝人気";
constexpr std::int32_t kRunnerFields = 17;  // cells of a line past the field
// Horses without odds rank after every priced one, in horse order.
constexpr std::int32_t kUnpricedKey = std::numeric_limits<std::int32_t>::max() - CsvOddsText::kHorses;

std::string Two(std::int32_t v) { return FormatZeroPad(v, 2); }
std::string Commas(int count) { return std::string(static_cast<std::size_t>(count), ','); }
// Works on a 64-bit copy so negating the lowest int32 cannot overflow: 123 gives "12.3", -5 gives
// "-0.5".
std::string Tenths(std::int32_t v) {
  const std::int64_t a = v < 0 ? -std::int64_t{v} : v;
  return (v < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

void Line(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kEol);
}

// Each horse number 01 to 16 is written repeat times after the title, each cell ending in a comma:
// repeat 2 gives "01,01,02,02,...".
std::string HorseHeading(std::string_view title, int repeat) {
  std::string line(title);
  for (std::int32_t h = 1; h <= CsvOddsText::kHorses; ++h)
    for (int k = 0; k < repeat; ++k) line += Two(h) + ",";
  return line;
}

void RunnerBlock(std::string& out, std::int32_t n, const RaceInfo& info, const TanFukuWakuOdds& tfw) {
  std::array<std::int32_t, CsvOddsText::kHorses> win{}, place{};
  std::array<bool, CsvOddsText::kHorses> winPriced{}, placePriced{};
  for (std::size_t e = 0; e < win.size(); ++e) {
    win[e] = tfw.Tansho[e];
    winPriced[e] = win[e] > 0;
    // Place odds rank by the midpoint of low and high, rounded down: 12 and 19 give 15; a horse
    // counts as priced only when its low odds are positive.
    place[e] = (tfw.Fukusho[e][0] + tfw.Fukusho[e][1]) / 2;
    placePriced[e] = tfw.Fukusho[e][0] > 0;
  }
  const auto winRank = CsvOddsText::Popularity(win, winPriced);
  const auto placeRank = CsvOddsText::Popularity(place, placePriced);
  const clsHorseRace hr;
  const HorseInfo& horse = info.Horse;
  Line(out, kRunnerHeading);
  for (std::int32_t h = 1; h <= CsvOddsText::kHorses; ++h) {
    if (h > n) {
      Line(out, Commas(kRunnerFields));
      continue;
    }
    const std::size_t e = static_cast<std::size_t>(h - 1);
    Line(out, std::to_string(hr.GetWaku(h, n)) + "," + Two(h) + "," + horse.Name[e] + "," + horse.Jockey[e] + "," +
                  Tenths(horse.Hande[e]) + "," + horse.Trainer[e] + "," + std::to_string(horse.Weight1[e]) + "," +
                  std::to_string(horse.Weight2[e]) + "," + CsvOddsText::OddsText(tfw.Tansho[e]) + "," +
                  Two(winRank[e]) + "," + CsvOddsText::OddsText(tfw.Fukusho[e][0]) + "," +
                  CsvOddsText::OddsText(tfw.Fukusho[e][1]) + "," + Two(placeRank[e]) + ",");
  }
}

void BracketBlock(std::string& out, const TanFukuWakuOdds& tfw) {
  Line(out, "枠連,1,2,3,4,5,6,7,8");
  for (std::size_t a = 0; a < kBrackets; ++a) {
    std::string line = std::to_string(a + 1);
    for (std::size_t b = 0; b < kBrackets; ++b) line += "," + CsvOddsText::OddsText(tfw.Wakuren[a][b]);
    Line(out, line + ",");
  }
}

using PairTable = Table2<std::int32_t, kMaxHorses, kMaxHorses>;

// Rows are the first horse and columns the second; a row past the field is 16 commas with no
// label, and inside the field, columns past it are empty.
void PairBlock(std::string& out, std::string_view title, std::int32_t n, const PairTable& odds) {
  Line(out, HorseHeading(title, 1));
  for (std::int32_t a = 1; a <= CsvOddsText::kHorses; ++a) {
    if (a > n) {
      Line(out, Commas(CsvOddsText::kHorses));
      continue;
    }
    std::string line = Two(a) + ",";
    for (std::int32_t b = 1; b <= CsvOddsText::kHorses; ++b)
      line += (b <= n ? CsvOddsText::OddsText(odds[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)])
                      : std::string()) +
              ",";
    Line(out, line);
  }
}

void WideBlock(std::string& out, std::int32_t n, const WideOdds& wide) {
  Line(out, HorseHeading("ワイド,", 2));
  for (std::int32_t a = 1; a <= CsvOddsText::kHorses; ++a) {
    if (a > n) {
      Line(out, Commas(2 * CsvOddsText::kHorses));
      continue;
    }
    std::string line = Two(a) + ",";
    const auto e = static_cast<std::size_t>(a - 1);
    // Each horse takes two cells, lower then upper, so a row holds 32 odds cells after its label.
    for (std::size_t f = 0; f < CsvOddsText::kHorses; ++f) {
      const bool in = static_cast<std::int32_t>(f) < n;
      line += (in ? CsvOddsText::OddsText(wide.Lower[e][f]) : "") + ",";
      line += (in ? CsvOddsText::OddsText(wide.Upper[e][f]) : "") + ",";
    }
    Line(out, line);
  }
}

using TripleTable = Table3<std::int32_t, kMaxHorses>;

// One heading and 16 rows per first horse a. A row b past the field has no label; while a is past
// the field, rows inside it keep their label b but hold no odds.
void TripleBlock(std::string& out, std::string_view title, std::int32_t n, const TripleTable& odds) {
  for (std::int32_t a = 1; a <= CsvOddsText::kHorses; ++a) {
    Line(out, HorseHeading(std::string(title) + Two(a) + ",", 1));
    for (std::int32_t b = 1; b <= CsvOddsText::kHorses; ++b) {
      if (b > n) {
        Line(out, Commas(CsvOddsText::kHorses));
      } else if (a > n) {
        Line(out, Two(b) + "," + Commas(CsvOddsText::kHorses));
      } else {
        std::string line = Two(b) + ",";
        const auto& row = odds[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)];
        for (std::int32_t c = 1; c <= CsvOddsText::kHorses; ++c)
          line += (c <= n ? CsvOddsText::OddsText(row[static_cast<std::size_t>(c - 1)]) : std::string()) + ",";
        Line(out, line);
      }
    }
  }
}

}  // namespace

std::string CsvOddsText::OddsText(std::int32_t tenths) {
  if (tenths == kOddsOut) return "取消";
  if (tenths == kNoOdds) return {};
  return Tenths(tenths);
}

std::array<std::int32_t, CsvOddsText::kHorses> CsvOddsText::Popularity(const std::array<std::int32_t, kHorses>& tenths,
                                                                       const std::array<bool, kHorses>& priced) {
  std::array<std::int32_t, kHorses> keys{}, horses{}, rank{};
  for (std::size_t e = 0; e < kHorses; ++e) {
    // Priced keys are capped below kUnpricedKey, and each unpriced horse gets kUnpricedKey plus
    // its index, so unpriced horses sort after every priced one and in horse order; kUnpricedKey
    // sits 16 below the int32 maximum so the sum cannot overflow.
    keys[e] = priced[e] ? std::min(tenths[e], kUnpricedKey - 1) : kUnpricedKey + static_cast<std::int32_t>(e);
    horses[e] = static_cast<std::int32_t>(e) + 1;
  }
  clsCommon::QuickSort(keys, horses, 0, kHorses - 1, 1);
  // After the sort horses[pos] is the horse at position pos, so its rank is pos + 1: with horse 2
  // at 20, horse 1 at 35 and the rest unpriced, horse 2 ranks 1, horse 1 ranks 2 and horses 3 to
  // 16 rank 3 to 16.
  for (std::size_t pos = 0; pos < kHorses; ++pos)
    rank[static_cast<std::size_t>(horses[pos] - 1)] = static_cast<std::int32_t>(pos) + 1;
  return rank;
}

std::string CsvOddsText::Build(std::int32_t tou, const RaceInfo& info, const RaceOdds& odds) {
  // With 0 every horse row is empty, but the headings and the bracket block are still written.
  const std::int32_t n = std::clamp(tou, 0, kHorses);
  std::string out;
  RunnerBlock(out, n, info, odds.TanFukuWaku);
  BracketBlock(out, odds.TanFukuWaku);
  PairBlock(out, "馬連,", n, odds.Umaren.Umaren);
  WideBlock(out, n, odds.Wide);
  PairBlock(out, "馬単,", n, odds.Umatan.Umatan);
  TripleBlock(out, "三連複", n, odds.Sanrenpuku.Odds);
  TripleBlock(out, "三連単", n, odds.Sanrentan.Odds);
  return out;
}

}  // namespace velmora
