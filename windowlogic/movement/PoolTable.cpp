/*
 * Builds the table's rows once from the movement and its chart, then answers every cell on demand.
 * The constructor pairs each running horse with its chart line. At formats either the header or a
 * data cell through Text, then adds the line sample, colours and boldness. Column widths scale
 * with the font from fixed widths set for 9 points.
 */
#include "windowlogic/movement/PoolTable.h"

#include <algorithm>
#include <array>

#include "core/VbNumber.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

// Pixel widths at 9 points. ColumnWidth scales them linearly with integer division, so at 7 points
// 46 becomes 7 × 46 / 9 = 35.
constexpr std::array<int, kPoolColumns> kWidthsAt9{48, 46, 46, 46, 38};
constexpr std::array<const char*, kPoolColumns> kHeaders{"馬", "単勝%", "馬連%", "3連単%", "差"};

// Counts the pools with a positive share. Each bool adds as 0 or 1, so a pool at 0 counts as
// absent.
int PoolsPresent(const PoolShares& p) { return (p.Win > 0) + (p.Quinella > 0) + (p.Trifecta > 0); }

}  // namespace

PoolTable::PoolTable(const RaceMovement& movement, const MovementChart& chart,
                     const PerBrowserHorse<std::int32_t>& marks, int fontPoints)
    : marks_(marks), fontPoints_(fontPoints) {
  for (const HorseMovement& horse : movement.Horses) {
    // Scratched horses and horses numbered below 1 get no row, so the rows follow movement.Horses
    // without gaps.
    if (horse.Out || horse.Horse < 1) continue;
    const auto line = std::find_if(chart.Lines.begin(), chart.Lines.end(),
                                   [&](const ChartLine& l) { return l.Horse == horse.Horse; });
    // Rows keep pointers into the movement and the chart, so both must outlive the table and stay
    // unchanged. A horse with no chart line gets a null line.
    rows_.push_back(Row{&horse, line == chart.Lines.end() ? nullptr : &*line});
  }
}

int PoolTable::ColumnWidth(int column) const {
  if (column < 0 || column >= kPoolColumns) return 0;
  return fontPoints_ * kWidthsAt9[static_cast<std::size_t>(column)] / 9;
}

int PoolTable::GridWidth() const {
  int width = 0;
  for (int c = 0; c < kPoolColumns; ++c) width += ColumnWidth(c);
  return width;
}

int PoolTable::HorseOfRow(int row) const {
  // Row 0 is the header, so data row r maps to rows_[r - 1]. RowCount includes the header, so any
  // row past the last one gives 0.
  if (row < 1 || row >= RowCount()) return 0;
  return rows_[static_cast<std::size_t>(row - 1)].horse->Horse;
}

std::string PoolTable::PercentText(double percent) { return percent > 0 ? FormatFixed(percent, 1) : std::string("-"); }

Cell PoolTable::At(int row, int column) const {
  Cell cell;
  if (row < 0 || row >= RowCount() || column < 0 || column >= kPoolColumns) return cell;
  if (row == 0) {
    cell.text = kHeaders[static_cast<std::size_t>(column)];
    return cell;
  }
  const Row& r = rows_[static_cast<std::size_t>(row - 1)];
  const HorseMovement& horse = *r.horse;
  cell.text = Text(horse, column);
  cell.align = column == kPoolHorse ? Align::Left : Align::Right;
  if (column == kPoolHorse) {
    if (r.line != nullptr) {
      cell.text += r.line->Dashed ? "╍╍" : "━━";
      cell.fore = r.line->Color;
    }
    const auto h = static_cast<std::size_t>(horse.Horse - 1);
    // Marks are only looked up for horses within kBrowserHorses, so a higher-numbered horse is
    // never bold.
    cell.bold = horse.Horse <= kBrowserHorses && marks_[h] != kNoMark;
    if (horse.SharpFall) cell.back = colors::kSharpFall;
  } else if (horse.Pools.Disagrees) {
    cell.back = colors::kDisagree;
    cell.bold = column == kPoolSpread;
  }
  return cell;
}

std::string PoolTable::Text(const HorseMovement& horse, int column) const {
  const PoolShares& p = horse.Pools;
  switch (column) {
    case kPoolHorse:
      return GetCircledNumber(horse.Horse);
    case kPoolWin:
      return PercentText(p.Win);
    case kPoolQuinella:
      return PercentText(p.Quinella);
    case kPoolTrifecta:
      return PercentText(p.Trifecta);
    default:
      // The spread column shows a figure only when at least two pools are present, since Spread is
      // 0 with fewer.
      return PoolsPresent(p) >= 2 ? FormatFixed(p.Spread, 1) : std::string("-");
  }
}

}  // namespace velmora::windowlogic
