#pragma once
// The odds browser's 過去の成績 window: a horse's earlier races as the odds
// history holds them (day, course, race, horse number, final win odds,
// popularity, finish), newest first, with a header row. `velmora-cli
// history horse` prints the same table.

#include <string>
#include <string_view>
#include <vector>

#include "history/HistoryStore.h"
#include "windowlogic/GridSource.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// "過去の成績  ⑤ ベルモラ" (no circled number for horse 0).
std::string PastRacesTitle(int horse, std::string_view name);
// The horse grid menu's entry: "過去の成績…  ⑤ ベルモラ".
std::string PastRacesMenuText(int horse, std::string_view name);
// The horse (0-based) on data row `row` (1..) of the browser's horse grid,
// when the race card names it; nullopt for the header and empty rows.
std::optional<int> HorseOfGridRow(const OddsBrowserState& state, const RaceData& race, int row);

// The line under the table: "3走（2026-11-02～2026-12-01）", "記録がありません"
// with how the history is filled, or the reason the history could not be read.
std::string PastRacesNote(const history::HorseHistoryResult& result);

class PastRacesGrid final : public GridSource {
 public:
  explicit PastRacesGrid(std::vector<history::HorseRace> races) : races_(std::move(races)) {}

  static constexpr int kColumns = 7;  // 日付 場 R 馬番 単勝 人気 着
  int RowCount() const override { return 1 + static_cast<int>(races_.size()); }
  int ColumnCount() const override { return kColumns; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;

  const std::vector<history::HorseRace>& Races() const { return races_; }

 private:
  std::vector<history::HorseRace> races_;
};

// The table as text, a line per row, columns separated by two blanks and
// right-aligned to their widest text; then the note. For the terminal.
std::string PastRacesText(int horse, std::string_view name, const history::HorseHistoryResult& result);

}  // namespace velmora::windowlogic
