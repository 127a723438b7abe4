#pragma once
// The movement view's table beside the chart, which is also the chart's
// key: per running horse its number and a piece of its line in the line's
// colour ("①━━", "②╍╍" when dashed; the names are in the horse grid and
// the chart's hover), then each pool's view of its chance to win (単勝,
// 馬連, 3連単 in percent) and how far the pools lie apart (差, percentage
// points). A horse whose pools disagree has its pool cells on kDisagree; a
// horse whose win odds fell sharply has its number on the sharp-fall colour,
// as in the horse grid; a marked horse's number is bold. Every cell is
// drawn again at each race change, so the table holds no more than this.

#include <string>
#include <vector>

#include "windowlogic/GridSource.h"
#include "windowlogic/movement/MovementChart.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"

namespace velmora::windowlogic {

enum PoolTableColumn { kPoolHorse, kPoolWin, kPoolQuinella, kPoolTrifecta, kPoolSpread, kPoolColumns };

namespace colors {
inline constexpr Rgb kDisagree{255, 240, 160};  // pools that disagree on a horse
}  // namespace colors

class PoolTable final : public GridSource {
 public:
  // Keeps references to the movement and its chart; fontPoints 7, 9 or 11
  // as the grids.
  PoolTable(const RaceMovement& movement, const MovementChart& chart, const PerBrowserHorse<std::int32_t>& marks,
            int fontPoints = 9);

  int RowCount() const override { return static_cast<int>(rows_.size()) + 1; }
  int ColumnCount() const override { return kPoolColumns; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;

  int GridWidth() const;
  int RowHeight() const { return 2 * fontPoints_; }
  // Horse number of a data row (1..), 0 outside.
  int HorseOfRow(int row) const;

  // "23.4" (under a "%" header), "-" for a pool without a value.
  static std::string PercentText(double percent);

 private:
  std::string Text(const HorseMovement& horse, int column) const;

  struct Row {
    const HorseMovement* horse = nullptr;
    const ChartLine* line = nullptr;  // none for a horse without win odds
  };
  std::vector<Row> rows_;
  PerBrowserHorse<std::int32_t> marks_;
  int fontPoints_;
};

}  // namespace velmora::windowlogic
