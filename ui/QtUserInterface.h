#pragma once
// The core's UserInterface for the window program: message boxes
// (QMessageBox with the caption, icon and buttons asked for), the download
// window frmProgress with its cancel button, the main window's login bar
// and the event pump that keeps every window answering while long work runs
// on the one thread.
//
// Tests and unattended runs (screenshots, measurements) never see a modal
// box: answers queued with SetNextAnswer are given without showing
// anything, and in unattended mode a box is written to the standard error
// and answered OK, or No when it asks a question: nothing is started on the
// user's behalf.

#include <QPointer>
#include <deque>
#include <string>
#include <vector>

#include "core/UserInterface.h"

class QWidget;

namespace velmora {

class frmProgress;
class LoginProgressView;

class QtUserInterface : public UserInterface {
 public:
  QtUserInterface();
  ~QtUserInterface() override;
  QtUserInterface(const QtUserInterface&) = delete;
  QtUserInterface& operator=(const QtUserInterface&) = delete;

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void ProcessEvents() override;
  void BeginProgress(int maximum) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressLabel(std::string_view label) override;
  void StepProgress() override;
  void AddReceivedBytes(std::uint64_t bytes) override;
  bool IsCancelled() const override;
  void EndProgress() override;
  void SetLoginProgressMax(int maximum) override;
  void StepLoginProgress() override;

  // The window that owns message boxes and the download window.
  void SetOwner(QWidget* owner);
  // Where the login progress goes (the main window); null: nowhere.
  void SetLoginProgressView(LoginProgressView* view) { loginView_ = view; }

  // Answers the next message box with `answer` without showing it.
  void SetNextAnswer(MessageAnswer answer) { answers_.push_back(answer); }
  // Boxes go to the standard error, answered OK or No.
  void SetUnattended(bool on) { unattended_ = on; }
  // The texts of the boxes answered without being shown.
  const std::vector<std::string>& AnsweredMessages() const { return answered_; }

  // The download window of the current or last run; null before the first.
  frmProgress* ProgressWindow() const;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> owner_;
  QPointer<frmProgress> progress_;
  LoginProgressView* loginView_ = nullptr;
  std::deque<MessageAnswer> answers_;
  std::vector<std::string> answered_;
  bool unattended_ = false;
};

}  // namespace velmora
