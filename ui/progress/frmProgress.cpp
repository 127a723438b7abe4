/*
 * Builds the download window at fixed twip-based geometry and keeps the step count, maximum,
 * received bytes and cancel flag behind its bar and labels. CountProgress raises the count towards
 * the maximum and, once it is reached, holds the full bar, clears it onto the tool-tip colour and
 * restarts from zero.
 */
#include "ui/progress/frmProgress.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolTip>
#include <algorithm>

#include "ui/UiStyle.h"
#include "ui/WindowPlacement.h"
#include "ui/progress/ProgressStrip.h"
#include "windowlogic/progress/ReceivedText.h"

namespace velmora {

frmProgress::frmProgress(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      bar_(new ProgressStrip(this)),
      lblFile_(new QLabel(QStringLiteral("受信待機中・・・"), this)),
      lblSize_(new QLabel(ui::Q(windowlogic::ReceivedText(0)), this)),
      btnCancel_(new QPushButton(QStringLiteral("キャンセル"), this)) {
  setWindowTitle(QStringLiteral("ダウンロード"));
  setObjectName(QStringLiteral("frmProgress"));
  setModal(false);
  setFixedSize(ui::Twips(4800), ui::Twips(1500));
  bar_->setObjectName(QStringLiteral("picProgress"));
  bar_->setGeometry(ui::Twips(120), ui::Twips(120), ui::Twips(4560), ui::Twips(255));
  bar_->SetBackground(palette().color(QPalette::Base));
  lblFile_->setObjectName(QStringLiteral("lblFile"));
  lblFile_->setGeometry(ui::Twips(120), ui::Twips(450), ui::Twips(4560), ui::Twips(300));
  lblFile_->setTextFormat(Qt::PlainText);
  lblSize_->setObjectName(QStringLiteral("lblSize"));
  lblSize_->setGeometry(ui::Twips(120), ui::Twips(900), ui::Twips(2400), ui::Twips(300));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setGeometry(ui::Twips(3240), ui::Twips(840), ui::Twips(1440), ui::Twips(420));
  connect(btnCancel_, &QPushButton::clicked, this, &frmProgress::OnCancel);
}

void frmProgress::SetProgress(int maximum) {
  // Only the maximum is set; the count and the bar are left as they are.
  maximum_ = maximum <= 0 ? 10 : maximum;
  LetEventsRun();
}

void frmProgress::ChangeMaximum(int maximum) {
  if (maximum <= 0) return;
  maximum_ = maximum;
  // The bar is redrawn from the count so far, capped at full: 2 steps against a new maximum of 4
  // give 0.5, and 5 steps against 4 give 1.0.
  bar_->SetFraction(std::min(1.0, static_cast<double>(count_) / maximum_));
}

void frmProgress::SetFileName(const QString& name) {
  if (name.isEmpty()) return;
  fileName_ = name;
  lblFile_->setText(lblFile_->fontMetrics().elidedText(name, Qt::ElideMiddle, lblFile_->width()));
  lblFile_->setToolTip(name);
}

void frmProgress::CountProgress() {
  if (maximum_ > 0 && count_ < maximum_) {
    ++count_;
    bar_->SetFraction(static_cast<double>(count_) / maximum_);
  }
  if (count_ >= maximum_) {
    // Hold must come before the two changes below so that its snapshot is the full bar; the
    // cleared bar shows once the pause ends.
    bar_->Hold(restartPauseMs_);
    bar_->SetFraction(0.0);
    bar_->SetBackground(QToolTip::palette().color(QPalette::ToolTipBase));
    count_ = 0;
  }
  // Pending events, such as a click on キャンセル, are handled here, so a pass on this thread sees
  // Cancel between pages.
  for (int i = 0; i < 3; ++i) LetEventsRun();
}

void frmProgress::AddReceived(std::uint64_t bytes) {
  received_ += bytes;
  lblSize_->setText(ui::Q(windowlogic::ReceivedText(received_)));
}

void frmProgress::OnCancel() {
  cancelled_ = true;
  // Forcing the count to the maximum makes CountProgress take its restart branch without adding a
  // step, so the bar holds and is cleared.
  count_ = maximum_;
  CountProgress();
}

void frmProgress::reject() {}

void frmProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::PlaceOverOwner(*this);
}

void frmProgress::LetEventsRun() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace velmora
