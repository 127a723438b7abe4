/*
 * Turns the core's message and progress calls into Qt. ShowMessage first gives any queued answer.
 * Without a visible run it logs to the standard error in unattended or no-application mode;
 * otherwise it shows a QMessageBox over Owner() and maps the button back. Progress calls act on
 * one frmProgress that BeginProgress replaces each run; until then they do nothing. Login calls
 * reach the view only when one is set.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "ui/progress/LoginProgressView.h"
#include "ui/UiStyle.h"
#include "ui/progress/frmProgress.h"

namespace velmora {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Questions are answered No, and every other box, OkCancel included, is answered Ok.
MessageAnswer Unattended(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::No
                                                                                    : MessageAnswer::Ok;
}

// The answer for a box closed without a button (Escape, close box).
MessageAnswer Dismissed(MessageButtons buttons) {
  // Ok alone gives Ok and YesNo gives No; a box that has Cancel gives Cancel.
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      break;
  }
  return MessageAnswer::Cancel;
}

// The four standard buttons map directly, and any other exec result falls back to Dismissed.
MessageAnswer FromQt(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      break;
  }
  return Dismissed(buttons);
}

}  // namespace

QtUserInterface::QtUserInterface() = default;

// The QPointer reads null once the window is already destroyed, and deleting null does nothing.
QtUserInterface::~QtUserInterface() { delete progress_.data(); }

frmProgress* QtUserInterface::ProgressWindow() const { return progress_.data(); }

void QtUserInterface::SetOwner(QWidget* owner) { owner_ = owner; }

QWidget* QtUserInterface::Owner() const {
  // A visible download window comes first, so a box raised during a run opens over it.
  if (progress_ && progress_->isVisible()) return progress_;
  // The window the user works in asked: the box opens centred on it.
  if (QWidget* active = QApplication::activeWindow();
      active != nullptr && active->isVisible() && !active->isMinimized())
    return active;
  // With no usable active window the set owner is used if it is alive and visible; otherwise the
  // box has no parent.
  return owner_ && owner_->isVisible() ? owner_.data() : nullptr;
}

MessageAnswer QtUserInterface::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
  // Queued answers are used first, one per box, even in unattended mode, and the text is recorded.
  if (!answers_.empty()) {
    MessageAnswer answer = answers_.front();
    answers_.pop_front();
    answered_.emplace_back(text);
    return answer;
  }
  // Without a QApplication no box can be built, so this takes the unattended path.
  if (unattended_ || !QApplication::instance()) {
    answered_.emplace_back(text);
    std::cerr << "velmora: " << text << '\n';
    return Unattended(buttons);
  }
  QMessageBox box(ToQt(icon), caption.empty() ? ui::MessageCaption() : ui::Q(caption), ui::Q(text), ToQt(buttons),
                  Owner());
  // Enter picks Yes for questions and Ok otherwise, OkCancel included.
  box.setDefaultButton(buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? QMessageBox::Yes
                                                                                                  : QMessageBox::Ok);
  return FromQt(box.exec(), buttons);
}

void QtUserInterface::ProcessEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void QtUserInterface::BeginProgress(int maximum) {
  // A fresh window for every run: its cancel flag starts clear.
  delete progress_.data();
  progress_ = new frmProgress(owner_);
  // Without delete-on-close, closing only hides the window, so ProgressWindow and IsCancelled stay
  // readable.
  progress_->setAttribute(Qt::WA_DeleteOnClose, false);
  progress_->show();
  progress_->SetProgress(maximum);
}

void QtUserInterface::SetProgressMaximum(int maximum) {
  if (progress_) progress_->ChangeMaximum(maximum);
}

void QtUserInterface::SetProgressLabel(std::string_view label) {
  if (progress_) progress_->SetFileName(ui::Q(label));
}

void QtUserInterface::StepProgress() {
  if (progress_) progress_->CountProgress();
}

void QtUserInterface::AddReceivedBytes(std::uint64_t bytes) {
  // Bytes are counted only while the window is shown, so they are dropped after EndProgress.
  if (progress_ && progress_->isVisible()) progress_->AddReceived(bytes);
}

// With no window, nothing is cancelled.
bool QtUserInterface::IsCancelled() const { return progress_ && progress_->Cancel(); }

void QtUserInterface::EndProgress() {
  // Hidden, not deleted: ProgressWindow still returns the last run's window.
  if (progress_) progress_->hide();
}

void QtUserInterface::SetLoginProgressMax(int maximum) {
  if (loginView_) loginView_->ProgressMax(maximum);
}

void QtUserInterface::StepLoginProgress() {
  if (loginView_) loginView_->Progress();
}

}  // namespace velmora
