#pragma once
// The movement view's table beside the chart: per running horse, each
// pool's view of its chance to win (単勝, 馬連, 3連単 in percent), how far
// the pools lie apart (差, percentage points) and the win odds' change since
// the first snapshot and over the last minutes. A horse whose pools
// disagree has its pool cells on kDisagree; a horse whose win odds fell
// sharply has its name on the sharp-fall colour, as in the horse grid.

#include <string>
#include <vector>

#include "windowlogic/GridSource.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"

namespace velmora::windowlogic {

enum PoolTableColumn {
  kPoolHorse,
  kPoolWin,
  kPoolQuinella,
  kPoolTrifecta,
  kPoolSpread,
  kPoolSinceFirst,
  kPoolRecent,
  kPoolColumns
};

namespace colors {
inline constexpr Rgb kDisagree{255, 240, 160};  // pools that disagree on a horse
}  // namespace colors

class PoolTable final : public GridSource {
 public:
  // Keeps a reference to the movement; fontPoints 7, 9 or 11 as the grids.
  PoolTable(const RaceMovement& movement, const PerBrowserHorse<std::int32_t>& marks, int fontPoints = 9);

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

  // "23.4%", "-" for a pool without a value.
  static std::string PercentText(double percent);
  // "+12.5%", "-23.0%", "-" for none.
  static std::string ChangeText(const std::optional<double>& change);

 private:
  std::string Text(const HorseMovement& horse, int column) const;

  std::vector<const HorseMovement*> rows_;
  PerBrowserHorse<std::int32_t> marks_;
  int fontPoints_;
};

}  // namespace velmora::windowlogic
