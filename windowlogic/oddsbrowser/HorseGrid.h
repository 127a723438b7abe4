#pragma once
// The horse grid (fUma): a header row and one row per horse in HorseOrder,
// 13 columns from the three mark columns to the win and place odds. Cells
// are built when asked for; building the grid itself only ranks the horses.

#include <array>
#include <string>

#include "core/clsHorseRace.h"
#include "windowlogic/GridSource.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

enum HorseGridColumn {
  kColAxis,
  kColMarkA,
  kColMarkB,
  kColBracket,
  kColNumber,
  kColFinish,
  kColName,
  kColSexAge,
  kColJockey,
  kColWeight,
  kColMark,
  kColWin,
  kColPlace,
  kHorseGridColumns
};

class HorseGrid final : public GridSource {
 public:
  // fontPoints: 7, 9 or 11; column widths scale from their size at 9 points.
  HorseGrid(const OddsBrowserState& state, const RaceData& race, int fontPoints = 9);

  int RowCount() const override { return race_.ShownHorses() + 1; }
  int ColumnCount() const override { return kHorseGridColumns; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;

  int GridWidth() const { return fontPoints_ * 637 / 9; }
  int RowHeight() const { return 2 * fontPoints_; }
  std::int32_t Rank(int horse) const { return ranks_[static_cast<std::size_t>(horse)]; }
  // Horses (by index) whose win odds fell sharply: their win cell takes
  // colors::kSharpFall. None unless set.
  void SetSharpFalls(const PerBrowserHorse<bool>& flags) { sharpFalls_ = flags; }

  static std::string HeaderText(int column, std::int32_t oddsMode);
  // "△" after the header sorted ascending, "▽" descending; "" otherwise.
  static std::string SortIndicator(int column, const OddsBrowserState& state);
  // The finish column: a place, "" for none, 取消 / 除外 / 中止 / 失格.
  static std::string FinishText(std::int32_t cyaku);
  // "480 (+4 )", "480 (±0 )", "452 (初)".
  static std::string WeightText(std::int32_t weight, std::int32_t change);

 private:
  std::string HorseText(int horse, int column) const;
  std::string WinText(int horse) const;
  std::string PlaceText(int horse) const;

  const OddsBrowserState& state_;
  const RaceData& race_;
  int fontPoints_;
  PerBrowserHorse<std::int32_t> ranks_{};
  PerBrowserHorse<bool> sharpFalls_{};
  clsHorseRace codes_;
};

}  // namespace velmora::windowlogic
