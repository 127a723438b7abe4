#include "ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace velmora::ui {
namespace {

std::string Describe(const QWidget& w, const QString& text, int needs, int has) {
  const QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  return name.toStdString() + ": " + text.toStdString() + " (needs " + std::to_string(needs) + " px, has " +
         std::to_string(has) + ")";
}

// The widest line of a text as the widget's font draws it.
int TextWidth(const QWidget& w, const QString& text) {
  const QFontMetrics metrics(w.font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// What a button needs for its text: a push button its frame, its icon and
// the text (not the style's minimum width nor its full padding, which a
// small button such as ◀ does without), a check or radio box the
// indicator, its gap and the text.
int ButtonNeeds(const QAbstractButton& b) {
  const QString text = QString(b.text()).remove(QLatin1Char('&'));
  if (qobject_cast<const QCheckBox*>(&b) == nullptr && qobject_cast<const QRadioButton*>(&b) == nullptr) {
    const int frame = b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    const int icon = b.icon().isNull() ? 0 : b.iconSize().width() + 4;
    return 2 * frame + icon + TextWidth(b, text);
  }
  QStyleOptionButton option;
  option.initFrom(&b);
  const bool radio = qobject_cast<const QRadioButton*>(&b) != nullptr;
  const QStyle* style = b.style();
  const int indicator =
      style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, &b);
  const int spacing =
      style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, &b);
  return indicator + spacing + TextWidth(b, text);
}

// The cells of a grid whose text is wider than the cell (a merged cell
// spans its columns); the grids draw 2 px in from each side.
void ClippedCells(const QTableView& grid, std::vector<std::string>& clipped) {
  const QAbstractItemModel* model = grid.model();
  if (model == nullptr) return;
  for (int r = 0; r < model->rowCount(); ++r) {
    if (grid.isRowHidden(r)) continue;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (grid.isColumnHidden(c) || grid.columnWidth(c) == 0) continue;
      const QModelIndex index = model->index(r, c);
      // Blanks at the ends paint nothing: a centred " 9.5～ 10.2" needs its figures only.
      const QString text = index.data(Qt::DisplayRole).toString().trimmed();
      if (text.isEmpty()) continue;
      int has = -4;
      for (int k = 0; k < std::max(1, grid.columnSpan(r, c)); ++k) has += grid.columnWidth(c + k);
      const QVariant font = index.data(Qt::FontRole);
      const int needs = QFontMetrics(font.isValid() ? font.value<QFont>() : grid.font()).horizontalAdvance(text);
      if (needs <= has) continue;
      const QString name = grid.objectName() + QStringLiteral(" [%1,%2]").arg(r).arg(c);
      clipped.push_back(name.toStdString() + ": " + text.toStdString() + " (needs " + std::to_string(needs) +
                        " px, has " + std::to_string(has) + ")");
    }
  }
}

}  // namespace

std::vector<std::string> ClippedTexts(const QWidget& window) {
  std::vector<std::string> clipped;
  QList<const QWidget*> widgets{&window};
  for (const QWidget* child : window.findChildren<const QWidget*>()) widgets.push_back(child);
  for (const QWidget* w : widgets) {
    if (!w->isVisibleTo(&window) && w != &window) continue;
    if (const auto* grid = qobject_cast<const QTableView*>(w)) {
      ClippedCells(*grid, clipped);
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      const int needs = TextWidth(*label, label->text());
      const int has = label->contentsRect().width() - 2 * label->margin() - 2 * std::max(0, label->indent());
      if (needs > has) clipped.push_back(Describe(*label, label->text(), needs, has));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      const int needs = ButtonNeeds(*button);
      if (needs > button->width()) clipped.push_back(Describe(*button, button->text(), needs, button->width()));
    } else if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w)) {
      // A box that does not wrap: its widest line against the room inside
      // its frame, scroll bar and page margins.
      if (edit->lineWrapMode() != QPlainTextEdit::NoWrap || edit->toPlainText().isEmpty()) continue;
      const auto margin = static_cast<int>(std::ceil(edit->document()->documentMargin()));
      const int has = edit->viewport()->width() - 2 * margin;
      for (const QString& line : edit->toPlainText().split(QLatin1Char('\n'))) {
        const int needs = TextWidth(*edit, line);
        if (needs > has) clipped.push_back(Describe(*edit, line, needs, has));
      }
    } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
      if (box->text().isEmpty() || box->echoMode() != QLineEdit::Normal) continue;
      const QMargins m = box->textMargins();
      // The style's frame and the box's own 2 px each side.
      const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
      const int has = box->contentsRect().width() - m.left() - m.right() - 2 * frame - 4;
      const int needs = TextWidth(*box, box->text());
      if (needs > has) clipped.push_back(Describe(*box, box->text(), needs, has));
    }
  }
  return clipped;
}

}  // namespace velmora::ui
