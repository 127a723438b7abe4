#pragma once
// A grid of the odds browser: a table view without headers over a
// GridModel, sized cell by cell as its grid says (column widths, row
// heights, merged cells), that reports presses and double-clicks by cell
// and the "+" / "-" keys. Tab leaves it; a frame round the cells shows
// that it has the focus.

#include <QByteArray>
#include <QHash>
#include <QTableView>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "ui/oddsbrowser/GridModel.h"

namespace velmora::ui {

class GridDelegate;

class OddsGridView final : public QTableView {
  Q_OBJECT

 public:
  explicit OddsGridView(QWidget* parent = nullptr);

  // Shows the grid at the font; rowHeight gives each row's height in
  // pixels; merges are looked for in the first spanRows rows (all rows
  // when negative). Each column is as wide as the grid asks and never
  // narrower than its widest text at the font (the grid's WidthCells), a
  // merged cell's columns together as wide as its text: no number is cut.
  void ShowGrid(const windowlogic::GridSource* source, const QFont& font, const std::function<int(int)>& rowHeight,
                int spanRows);
  // The same grid with new content (marks, highlight, share display).
  void Refresh() { model_->Refresh(); }
  // A frame round the row of the current cell while the grid has the focus
  // (the arrow keys move it): for a grid whose rows are chosen by keys.
  void ShowRowCursor(bool on) { rowCursor_ = on; }
  // A frame round the current cell (a merged block whole) while the grid
  // has the focus: for a grid whose cells are chosen by keys.
  void ShowCellCursor(bool on) { cellCursor_ = on; }
  GridModel& Model() { return *model_; }
  GridDelegate& Delegate() { return *delegate_; }
  // Height and width the whole grid takes, with its frame.
  int ContentHeight() const;
  int ContentWidth() const;
  // Room a cell gives its text: the text is drawn 2 px in from each side,
  // and a pixel each side is kept for the glyphs' smoothed edges.
  static constexpr int kCellPadding = 6;
  // The grid lines and the frame as a plain table view draws them, with the
  // application's style (for comparison: the same pixels, stroked pixel by
  // pixel). By default the view fills them as thin rectangles itself (the
  // lines cost a sixth of a race change when stroked).
  void LeaveLinesToStyle(bool leave);

 signals:
  void CellPressed(int row, int column, Qt::MouseButton button);
  void CellDoubleClicked(int row, int column);
  void KeyTyped(char key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Pixels a cell's text needs at the model's font (its blanks at the ends
  // paint nothing), kept per text while the font stays.
  int TextNeeds(const windowlogic::Cell& cell);
  // Cells merged across columns, by their first column.
  using MergedCells = std::vector<std::pair<int, windowlogic::Cell>>;
  void FitColumns(const windowlogic::GridSource& source, const MergedCells& merged);
  // The lines between the cells, where QTableView draws them: at the right
  // and bottom edge of each cell, along the top and left edge of the grid,
  // never across a merged cell.
  void PaintGridLines(QPainter& painter, const QRegion& region);
  QRegion OutsideMergedCells() const;

  GridModel* model_;
  GridDelegate* delegate_;
  bool rowCursor_ = false;
  bool cellCursor_ = false;
  bool ownLines_ = true;
  std::vector<std::pair<int, int>> merges_;  // first row and column of each merged cell
  int measuredGeneration_ = -1;
  std::array<QHash<QByteArray, int>, 2> measured_;  // regular, bold
};

}  // namespace velmora::ui
