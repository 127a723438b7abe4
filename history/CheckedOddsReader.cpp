/*
 * Parses a checked odds file's text in one pass. Lines before [Odds] give tou and update; after
 * it, each #ODDSnn=v key picks a section, and the lines that follow fill that section's tables by
 * fixed-width fields. The state kept between lines is the section, its value, how many 単勝/複勝 lines
 * are still due, and whether wide lines have reached Upper.
 */
#include "history/CheckedOddsReader.h"

#include <optional>

namespace velmora::history {

namespace {

constexpr int kFileHorses = 16;
constexpr int kBrackets = 8;

// Takes leading digits and stops at the first other character, so "12a" gives 12 and an empty or
// non-digit start gives 0.
std::int32_t Digits(std::string_view s) {
  std::int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A leading '-' gives kNoOdds and a leading '*' gives kOddsOut. Otherwise all width characters are
// taken as digits without a check, so only text that passed the damage check reads correctly.
std::int32_t Field(const char* f, int width) {
  if (f[0] == '-') return kNoOdds;
  if (f[0] == '*') return kOddsOut;
  std::int32_t v = 0;
  for (int i = 0; i < width; ++i) v = v * 10 + (f[i] - '0');
  return v;
}

// `count` fields of `width` from the start of `s` (fewer when it is short).
template <typename Row>
void FillRow(Row& row, std::string_view s, int count, int width) {
  // Only whole fields count: a 20-character line at width 6 gives 3 fields and drops its last 2
  // characters. Cells past n keep their earlier values.
  const int n = std::min<int>(count, static_cast<int>(s.size()) / width);
  for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = Field(s.data() + i * width, width);
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

bool ReadCheckedOdds(std::string_view text, RaceOdds& odds, DateTime raceStartTime, DateTime& update,
                     std::int32_t& tou) {
  TanFukuWakuOdds& t = odds.TanFukuWaku;
  bool result = false;
  bool inOdds = false;
  int section = 0, value = 0;
  int horseLines = 0;  // lines of 単勝/複勝 still to come
  bool wideUpper = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tou= and Update= are read only before [Odds]; after it such lines fail the key-line test and
    // are ignored.
    if (!inOdds) {
      if (StartsWith(line, "Tou=")) {
        tou = Digits(line.substr(4));
      } else if (StartsWith(line, "Update=")) {
        // An unparsable Update leaves update untouched. A stamp equal to the sentinel date
        // compared here becomes raceStartTime.
        if (std::optional<DateTime> d = DateTime::Parse(line.substr(7)))
          update = *d == DateTime::FromDate(1899, 12, 29) ? raceStartTime : *d;
      } else if (line == "[Odds]") {
        inOdds = true;
      }
      continue;
    }
    if (horseLines > 0) {
      // The horse lines follow their key straight away, an empty one too.
      const int which = (section == 1 ? 1 : 2) - horseLines;
      --horseLines;
      if (line.empty()) continue;
      if (section == 1) {
        FillRow(t.Tansho, line, kFileHorses, 6);
      } else {
        std::array<std::int32_t, kMaxHorses> row{};
        for (int h = 0; h < kMaxHorses; ++h) row[static_cast<std::size_t>(h)] = t.Fukusho[h][which];
        FillRow(row, line, kFileHorses, 6);
        for (int h = 0; h < kMaxHorses; ++h) t.Fukusho[h][which] = row[static_cast<std::size_t>(h)];
      }
      continue;
    }
    // "#ODDS05=1" sets section 5 and value 1. The value stays in force for the following lines,
    // where sections 8 and 9 use it to pick the first horse's plane.
    if (StartsWith(line, "#ODDS") && line.size() >= 8 && line[7] == '=') {
      section = Digits(line.substr(5, 2));
      value = Digits(line.substr(8));
      if (value > 0) result = true;
      wideUpper = false;
      switch (section) {
        // Sections 1 to 7 are OK only for value exactly 1; sections 8 and 9 turn OK for any value
        // above 0 and are never turned off here.
        case 1: t.TanshoOK = value == 1; horseLines = 1; break;
        case 2: t.FukushoOK = value == 1; horseLines = 2; break;
        case 3: t.WakurenOK = value == 1; break;
        case 4: t.WakutanOK = value == 1; break;
        case 5: odds.Umaren.OK = value == 1; break;
        case 6: odds.Wide.OK = value == 1; break;
        case 7: odds.Umatan.OK = value == 1; break;
        case 8: if (value > 0) odds.Sanrenpuku.OK = true; break;
        case 9: if (value > 0) odds.Sanrentan.OK = true; break;
        default: break;
      }
      continue;
    }
    if (line.size() < 3 || line[2] != ':') continue;
    const int k = Digits(line.substr(0, 2));
    if (k < 1) continue;
    const std::string_view fields = line.substr(3);
    const auto row = static_cast<std::size_t>(k - 1);
    switch (section) {
      case 3: if (k <= kBrackets) FillRow(t.Wakuren[row], fields, kBrackets, 6); break;
      case 4: if (k <= kBrackets) FillRow(t.Wakutan[row], fields, kBrackets, 6); break;
      case 5: if (k <= kMaxHorses) FillRow(odds.Umaren.Umaren[row], fields, kFileHorses, 6); break;
      case 7: if (k <= kMaxHorses) FillRow(odds.Umatan.Umatan[row], fields, kFileHorses, 6); break;
      case 6:
        // Wide lines fill Lower up to and including key 16, then Upper, until the next #ODDS key
        // resets wideUpper.
        if (k <= kMaxHorses) FillRow((wideUpper ? odds.Wide.Upper : odds.Wide.Lower)[row], fields, kFileHorses, 6);
        if (k == kFileHorses) wideUpper = true;
        break;
      case 8:
      case 9:
        if (value >= 1 && value <= kMaxHorses && k <= kMaxHorses) {
          auto& block = section == 9 ? odds.Sanrentan.Odds[static_cast<std::size_t>(value - 1)]
                                     : odds.Sanrenpuku.Odds[static_cast<std::size_t>(value - 1)];
          FillRow(block[row], fields, kFileHorses, section == 9 ? 7 : 6);
        }
        break;
      default: break;
    }
  }
  return result;
}

}  // namespace velmora::history
