/*
 * Makes the 過去の成績 window as its own top-level window, with a title label, a grid of the horse's
 * earlier races, a note and a close button stacked in one column. ShowHorse fills the labels and
 * the grid from one history answer and sizes the grid to its rows. The close button and Esc both
 * close it.
 */
#include "ui/oddsbrowser/PastRacesView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/OddsGridView.h"

namespace velmora::ui {

PastRacesView::PastRacesView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("PastRacesView"));
  setWindowTitle(QStringLiteral("過去の成績"));
  lblTitle_ = new QLabel(this);
  lblTitle_->setObjectName(QStringLiteral("lblPastTitle"));
  table_ = new OddsGridView(this);
  table_->setObjectName(QStringLiteral("pastRaces"));
  lblNote_ = new QLabel(this);
  lblNote_->setObjectName(QStringLiteral("lblPastNote"));
  lblNote_->setWordWrap(true);
  btnClose_ = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose_->setObjectName(QStringLiteral("btnPastClose"));
  btnClose_->setToolTip(QStringLiteral("閉じる (Esc)"));
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle_);
  layout->addWidget(table_, 1);
  layout->addWidget(lblNote_);
  layout->addWidget(btnClose_, 0, Qt::AlignRight);
}

PastRacesView::~PastRacesView() = default;

void PastRacesView::ShowHorse(int horse, const std::string& name, history::HorseHistoryResult result,
                              const QFont& font) {
  lblTitle_->setText(Q(windowlogic::PastRacesTitle(horse, name)));
  lblNote_->setText(Q(windowlogic::PastRacesNote(result)));
  // The title and note are set first, because the races are then moved out of `result` into the
  // grid that grid_ owns.
  grid_ = std::make_unique<windowlogic::PastRacesGrid>(std::move(result.races));
  const int rowHeight = QFontMetrics(font).height() + 6;
  // Every row gets the same height, the font's height plus a fixed margin. The grid has no fixed
  // rows.
  table_->ShowGrid(grid_.get(), font, [rowHeight](int) { return rowHeight; }, 0);
  // The whole table when it fits in 20 rows; a scroll bar beyond.
  const int shownRows = std::min(grid_->RowCount(), 21);
  // 20 extra pixels are added to the width only when rows are cut off, which leaves room for the
  // scroll bar. With 30 rows, shownRows is 21, so the width grows and the height is capped at 21
  // rows plus the frame. With 10 rows, the height is just the content.
  table_->setMinimumWidth(table_->ContentWidth() + (grid_->RowCount() > shownRows ? 20 : 0));
  table_->setMinimumHeight(std::min(table_->ContentHeight(), shownRows * rowHeight + 2 * table_->frameWidth()));
  adjustSize();
}

QString PastRacesView::TitleText() const { return lblTitle_->text(); }
QString PastRacesView::NoteText() const { return lblNote_->text(); }

void PastRacesView::keyPressEvent(QKeyEvent* event) {
  // Esc closes the window. Other keys go to the base class.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace velmora::ui
