#include "windowlogic/oddsbrowser/PairSummary.h"

#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

std::string V(std::int32_t x) { return FormatFixed(x / 10.0, 1); }
std::string R(const std::string& s, int k) { return clsCommon::TrimRight(s, k); }
std::string L(const std::string& s, int k) { return clsCommon::TrimLeft(s, k); }
std::size_t Ix(int h) { return static_cast<std::size_t>(h - 1); }

std::string HorseLine(const RaceData& race, int h) {
  return L("(" + std::to_string(h) + ")", 5) + R(V(race.Win(h - 1)), 5) + " " + R(V(race.PlaceLower(h - 1)), 4) + "～" +
         R(V(race.PlaceUpper(h - 1)), 4);
}

std::string Pair(int a, const char* between, int b) { return std::to_string(a) + between + std::to_string(b); }

}  // namespace

std::string PairSummaryText(const RaceData& race, int h1, int h2) {
  const clsHorseRace codes;
  const int t = race.ShownHorses();
  const int w1 = codes.GetWaku(h1, t);
  const int w2 = codes.GetWaku(h2, t);
  const RaceOdds& o = race.Odds;
  const std::int32_t wakuren = w1 > 0 && w2 > 0 ? o.TanFukuWaku.Wakuren[Ix(w1)][Ix(w2)] : kNoOdds;
  const char* crlf = "\r\n";
  std::string s = std::string("      単勝  複勝") + crlf;
  s += HorseLine(race, h1) + crlf;
  s += HorseLine(race, h2) + crlf;
  s += crlf;
  s += "枠　連 " + L(Pair(w1, "-", w2), 7) + R(V(wakuren), 6) + crlf;
  s += "馬　連 " + L(Pair(h1, "-", h2), 7) + R(V(o.Umaren.Umaren[Ix(h1)][Ix(h2)]), 6) + crlf;
  s += "馬　単 " + L(Pair(h1, "→", h2), 7) + R(V(o.Umatan.Umatan[Ix(h1)][Ix(h2)]), 6) + crlf;
  s += "　　　 " + L(Pair(h2, "→", h1), 7) + R(V(o.Umatan.Umatan[Ix(h2)][Ix(h1)]), 6) + crlf;
  s += "ワイド " + L(Pair(h1, "-", h2), 7) + R(V(o.Wide.Lower[Ix(h1)][Ix(h2)]), 6) + crlf;
  s += std::string(12, ' ') + "～" + R(V(o.Wide.Upper[Ix(h1)][Ix(h2)]), 6) + crlf;
  return s;
}

std::optional<std::string> ShowPairSummary(const OddsMatrix& matrix, const RaceData& race, int row, int column) {
  const std::optional<int> c = matrix.ColumnHorse(column);
  const std::optional<int> r = matrix.RowHorse(row);
  if (!c || !r) return std::nullopt;
  return PairSummaryText(race, *c + 1, *r + 1);
}

}  // namespace velmora::windowlogic
