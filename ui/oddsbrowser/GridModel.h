#pragma once
// A Qt table model over a grid of the window logic: every cell's text,
// colours, weight and alignment come from the grid's At(), asked only for
// the cells the view paints. Cells of fixed rows and columns without a
// colour of their own get the button face, as grid headers do.

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <optional>

#include "windowlogic/GridSource.h"

namespace velmora::ui {

class GridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The grid shown (owned by the caller, which keeps it alive); a new grid
  // resets the model.
  void SetSource(const windowlogic::GridSource* source);
  void SetFont(const QFont& font);
  // The grid's content changed in place (same shape): every visible cell is
  // asked again.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // What data() gives, without its QVariants, for the painting of a cell.
  const windowlogic::Cell& CellAt(int row, int column) const;
  std::optional<QBrush> BackgroundAt(int row, int column) const;
  const QFont& FontOf(bool bold) const { return bold ? bold_ : font_; }
  static Qt::Alignment AlignmentOf(windowlogic::Align align);
  // Counts SetFont calls: what was measured in the fonts is kept until it changes.
  int FontGeneration() const { return fontGeneration_; }

 private:
  const windowlogic::GridSource* source_ = nullptr;
  QFont font_;
  QFont bold_;
  int fontGeneration_ = 0;
  // The view asks for several roles of one cell in a row: the last cell is kept.
  mutable int cachedRow_ = -1;
  mutable int cachedColumn_ = -1;
  mutable windowlogic::Cell cached_;
};

}  // namespace velmora::ui
