// The data cells of the odds matrix: one bet type's odds for a pair of
// horses (and the axis horse for the 3連 types).
#include <array>

#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"

namespace velmora::windowlogic {
namespace {

std::size_t Ix(int i) { return static_cast<std::size_t>(i); }

}  // namespace

std::string OddsMatrix::ShareOrOdds(std::int32_t value, int width) const {
  if (state_.ShareOn) return FormatOddsCell(0, 6, OddsShare(value, kMatrixRate));
  return FormatOddsCell(value, width, 0);
}

std::optional<std::int32_t> OddsMatrix::BetValue(int betType, int c, int r) const {
  const RaceOdds& o = race_.Odds;
  const int bc = codes_.GetWaku(c + 1, race_.FieldSize);
  const int br = codes_.GetWaku(r + 1, race_.FieldSize);
  const int a = state_.AxisHorse;
  const BetTypeTraits& type = MatrixColumnTraits(betType);
  // No brackets in a field of unknown size: there is no value to show.
  if (type.brackets && (bc < 1 || br < 1)) return std::nullopt;
  switch (type.type) {
    case BetType::Wakufuku:
      return o.TanFukuWaku.Wakuren[Ix(bc - 1)][Ix(br - 1)];
    case BetType::Wakutan:
      return o.TanFukuWaku.Wakutan[Ix(bc - 1)][Ix(br - 1)];
    case BetType::Umaren:
      return o.Umaren.Umaren[Ix(c)][Ix(r)];
    case BetType::Umatan:
      return o.Umatan.Umatan[Ix(c)][Ix(r)];
    case BetType::Wide:
      return o.Wide.Lower[Ix(c)][Ix(r)];
    case BetType::Sanrenpuku:
      return o.Sanrenpuku.Odds[Ix(a)][Ix(c)][Ix(r)];
    case BetType::Sanrentan:
      return o.Sanrentan.Odds[Ix(a)][Ix(c)][Ix(r)];
    default:
      return std::nullopt;
  }
}

Cell OddsMatrix::BetCell(int betType, int c, int r) const {
  Cell cell;
  const std::optional<std::int32_t> value = BetValue(betType, c, r);
  if (!value) {
    cell.back = colors::kLightGrey;
    return cell;
  }
  const std::int32_t v = *value;
  if (v < 0) {
    cell.text = v == kOddsOut ? "取消" : "【" + std::to_string(c + 1) + "】";
    cell.back = colors::kLightGrey;
    cell.fore = colors::kBlack;
    return cell;
  }
  const BetTypeTraits& type = MatrixColumnTraits(betType);
  std::string prefix;
  if (type.brackets) {
    const char* between = type.type == BetType::Wakufuku ? "-" : ">";
    prefix = std::to_string(codes_.GetWaku(c + 1, race_.FieldSize)) + between +
             std::to_string(codes_.GetWaku(r + 1, race_.FieldSize)) + " ";
  } else if (type.perFirstHorse) {
    prefix = GetCircledNumber(state_.AxisHorse + 1) + " ";
  }
  cell.fore = GetOddsColor(v);
  if (type.type == BetType::Wide && !state_.ShareOn) {
    cell.text = FormatOddsCell(v, 6, 0) + "～" + FormatOddsCell(race_.Odds.Wide.Upper[Ix(c)][Ix(r)], 6, 0);
  } else {
    cell.text = prefix + ShareOrOdds(v, type.brackets ? 5 : 6);
  }
  return cell;
}

// Digits are as wide as each other in the grids' fonts, so the widest odds
// text is that of the largest value (the smallest one in shares, which
// show the largest percentage); ﾜｲﾄﾞ puts the largest lower and the largest
// upper value side by side. The texts of no value are looked at as met.
const std::vector<Cell>& OddsMatrix::WidestBetCells(int betType) const {
  auto& kept = widest_[Ix(betType)];
  if (kept) return *kept;
  kept.emplace();
  struct Pick {
    int c = -1;
    int r = -1;
    std::int32_t v = 0;
  };
  Pick largest;
  Pick smallest;
  Pick widestUpper;
  Pick lastLabel;  // the 【n】 of the largest horse number
  bool out = false;
  for (int c : columnHorses_) {
    for (int r : rowHorses_) {
      const std::optional<std::int32_t> value = BetValue(betType, c, r);
      if (!value) continue;
      const std::int32_t v = *value;
      if (v == kOddsOut) {
        out = true;
      } else if (v < 0) {
        if (c > lastLabel.c) lastLabel = {c, r, v};
      } else {
        if (largest.c < 0 || v > largest.v) largest = {c, r, v};
        if (v > 0 && (smallest.c < 0 || v < smallest.v)) smallest = {c, r, v};
        if (BetTypeOfMatrixColumn(betType) == BetType::Wide) {
          const std::int32_t u = race_.Odds.Wide.Upper[Ix(c)][Ix(r)];
          if (widestUpper.c < 0 || u > widestUpper.v) widestUpper = {c, r, u};
        }
      }
    }
  }
  for (const Pick* p : {&largest, &smallest, &lastLabel}) {
    if (p->c >= 0) kept->push_back(BetCell(betType, p->c, p->r));
  }
  if (out) kept->emplace_back().text = "取消";
  if (BetTypeOfMatrixColumn(betType) == BetType::Wide && !state_.ShareOn && largest.c >= 0 && widestUpper.c >= 0) {
    kept->emplace_back().text = FormatOddsCell(largest.v, 6, 0) + "～" + FormatOddsCell(widestUpper.v, 6, 0);
  }
  return *kept;
}

void OddsMatrix::WidthCells(int column, std::vector<Cell>& out) const {
  if (Plain() || column <= 0 || column >= ColumnCount()) {
    GridSource::WidthCells(column, out);
    return;
  }
  for (int row = 0; row < FixedRows(); ++row) {
    Cell cell = HeaderAt(row, column);
    if (cell.columnSpan == 1 && !cell.text.empty()) out.push_back(std::move(cell));
  }
  const std::vector<Cell>& widest = WidestBetCells(*ColumnBetType(column));
  out.insert(out.end(), widest.begin(), widest.end());
}

}  // namespace velmora::windowlogic
