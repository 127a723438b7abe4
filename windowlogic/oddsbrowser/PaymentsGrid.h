#pragma once
// The payouts grid (fPayment): kind, combination and amount of every payout
// of the results, bet type by bet type (馬単 before ワイド), equal kinds of
// neighbouring rows merged (a dead heat's two 単勝 rows show one 単勝).
// Also the two side panels' titles and order.

#include <string>
#include <vector>

#include "core/RaceResult.h"
#include "windowlogic/GridSource.h"

namespace velmora::windowlogic {

struct PaymentRow {
  std::string kind;
  std::string combination;
  std::string money;
};

class PaymentsGrid final : public GridSource {
 public:
  explicit PaymentsGrid(const RaceResult& result, int fontPoints = 9);

  int RowCount() const override { return static_cast<int>(rows_.size()) + 1; }
  int ColumnCount() const override { return 3; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 0; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;
  int GridWidth() const { return fontPoints_ * 190 / 9; }
  static constexpr int kRowHeight = 18;

  const std::vector<PaymentRow>& Rows() const { return rows_; }

 private:
  std::vector<PaymentRow> rows_;
  int fontPoints_;
};

struct SidePanels {
  bool paymentsFirst = false;  // fPayment 5 pixels right of the horse grid, the summary after it
  std::string summaryTitle;    // over txtKaime
  std::string paymentsTitle;   // over fPayment
};
// Titles and order of the two panels; a click on either title flips PanelsSwapped.
SidePanels SidePanelLayout(bool swapped, bool titlesRewritten);

}  // namespace velmora::windowlogic
