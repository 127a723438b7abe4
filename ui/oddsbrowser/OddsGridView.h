#pragma once
// A grid of the odds browser: a table view without headers over a
// GridModel, sized cell by cell as its grid says (column widths, row
// heights, merged cells), that reports presses and double-clicks by cell
// and the "+" / "-" keys.

#include <QTableView>
#include <functional>

#include "ui/oddsbrowser/GridModel.h"

namespace velmora::ui {

class GridDelegate;

class OddsGridView final : public QTableView {
  Q_OBJECT

 public:
  explicit OddsGridView(QWidget* parent = nullptr);

  // Shows the grid at the font; rowHeight gives each row's height in
  // pixels; merges are looked for in the first spanRows rows (all rows
  // when negative).
  void ShowGrid(const windowlogic::GridSource* source, const QFont& font, const std::function<int(int)>& rowHeight,
                int spanRows);
  // The same grid with new content (marks, highlight, share display).
  void Refresh() { model_->Refresh(); }
  GridModel& Model() { return *model_; }
  GridDelegate& Delegate() { return *delegate_; }
  // Height the whole grid takes, with its frame.
  int ContentHeight() const;

 signals:
  void CellPressed(int row, int column, Qt::MouseButton button);
  void CellDoubleClicked(int row, int column);
  void KeyTyped(char key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  GridModel* model_;
  GridDelegate* delegate_;
};

}  // namespace velmora::ui
