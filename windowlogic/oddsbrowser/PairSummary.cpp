#include "windowlogic/oddsbrowser/PairSummary.h"

#include <algorithm>

#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

std::string V(std::int32_t x) { return FormatFixed(x / 10.0, 1); }
// Right-aligned in k bytes, never cut: a longer figure takes its room.
std::string R(const std::string& s, std::size_t k) { return s.size() >= k ? s : std::string(k - s.size(), ' ') + s; }
std::string L(const std::string& s, int k) { return clsCommon::TrimLeft(s, k); }
std::size_t Ix(int h) { return static_cast<std::size_t>(h - 1); }

// Byte widths of the figure columns: the usual ones, wider where a figure
// of the race needs more.
struct Columns {
  std::size_t win = 5;
  std::size_t place = 4;
  std::size_t pair = 6;
};

// The lowest and highest of some figures. A figure's text grows with its
// size on either side of zero, so the widest text is one of these two's:
// two figures formatted for a column, not hundreds.
struct Extremes {
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool any = false;
  void Add(std::int32_t v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
};

void Widen(std::size_t& column, const Extremes& e) {
  if (e.any) column = std::max({column, V(e.low).size(), V(e.high).size()});
}

Columns ColumnsOf(const RaceData& race) {
  Columns c;
  const RaceOdds& o = race.Odds;
  const int n = race.ShownHorses();
  Extremes win;
  Extremes place;
  Extremes pair;
  for (int h = 0; h < n; ++h) {
    win.Add(race.Win(h));
    place.Add(race.PlaceLower(h));
    place.Add(race.PlaceUpper(h));
    for (int j = 0; j < n; ++j) {
      const auto a = static_cast<std::size_t>(h);
      const auto b = static_cast<std::size_t>(j);
      for (std::int32_t v : {o.Umaren.Umaren[a][b], o.Umatan.Umatan[a][b], o.Wide.Lower[a][b], o.Wide.Upper[a][b]})
        pair.Add(v);
    }
  }
  for (const auto& row : o.TanFukuWaku.Wakuren) {
    for (std::int32_t v : row) pair.Add(v);
  }
  Widen(c.win, win);
  Widen(c.place, place);
  Widen(c.pair, pair);
  return c;
}

std::string HorseLine(const RaceData& race, const Columns& c, int h) {
  return L("(" + std::to_string(h) + ")", 5) + R(V(race.Win(h - 1)), c.win) + " " +
         R(V(race.PlaceLower(h - 1)), c.place) + "～" + R(V(race.PlaceUpper(h - 1)), c.place);
}

std::string Pair(int a, const char* between, int b) { return std::to_string(a) + between + std::to_string(b); }

std::string SummaryOf(const RaceData& race, const Columns& c, int h1, int h2) {
  const clsHorseRace codes;
  const int t = race.ShownHorses();
  const int w1 = codes.GetWaku(h1, t);
  const int w2 = codes.GetWaku(h2, t);
  const RaceOdds& o = race.Odds;
  const std::int32_t wakuren = w1 > 0 && w2 > 0 ? o.TanFukuWaku.Wakuren[Ix(w1)][Ix(w2)] : kNoOdds;
  const char* crlf = "\r\n";
  // The headings stand over the ends of their columns.
  std::string s = std::string(6 + c.win - 5, ' ') + "単勝" + std::string(2 + c.place - 4, ' ') + "複勝" + crlf;
  s += HorseLine(race, c, h1) + crlf;
  s += HorseLine(race, c, h2) + crlf;
  s += crlf;
  s += "枠　連 " + L(Pair(w1, "-", w2), 7) + R(V(wakuren), c.pair) + crlf;
  s += "馬　連 " + L(Pair(h1, "-", h2), 7) + R(V(o.Umaren.Umaren[Ix(h1)][Ix(h2)]), c.pair) + crlf;
  s += "馬　単 " + L(Pair(h1, "→", h2), 7) + R(V(o.Umatan.Umatan[Ix(h1)][Ix(h2)]), c.pair) + crlf;
  s += "　　　 " + L(Pair(h2, "→", h1), 7) + R(V(o.Umatan.Umatan[Ix(h2)][Ix(h1)]), c.pair) + crlf;
  s += "ワイド " + L(Pair(h1, "-", h2), 7) + R(V(o.Wide.Lower[Ix(h1)][Ix(h2)]), c.pair) + crlf;
  s += std::string(12, ' ') + "～" + R(V(o.Wide.Upper[Ix(h1)][Ix(h2)]), c.pair) + crlf;
  return s;
}

}  // namespace

std::string PairSummaryText(const RaceData& race, int h1, int h2) { return SummaryOf(race, ColumnsOf(race), h1, h2); }

std::optional<std::string> ShowPairSummary(const OddsMatrix& matrix, const RaceData& race, int row, int column) {
  const std::optional<int> c = matrix.ColumnHorse(column);
  const std::optional<int> r = matrix.RowHorse(row);
  if (!c || !r) return std::nullopt;
  return PairSummaryText(race, *c + 1, *r + 1);
}

bool ChooseSummaryPair(OddsBrowserState& state, const OddsMatrix& matrix, int row, int column) {
  const std::optional<int> c = matrix.ColumnHorse(column);
  const std::optional<int> r = matrix.RowHorse(row);
  if (!c || !r) return false;
  state.SummaryPair = {*c + 1, *r + 1};
  return true;
}

std::string ShownPairSummary(const OddsBrowserState& state, const RaceData& race) {
  const auto [h1, h2] = state.SummaryPair;
  const int n = race.ShownHorses();
  if (h1 < 1 || h2 < 1 || h1 > n || h2 > n) return {};
  return PairSummaryText(race, h1, h2);
}

std::vector<std::string> PairSummaryWidestLines(const RaceData& race) {
  // Every figure is padded to its column, so only the horse numbers vary a
  // line's width: the last horse with itself has the longest labels.
  const int n = race.ShownHorses();
  const std::string text = PairSummaryText(race, n, n);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  return lines;
}

}  // namespace velmora::windowlogic
