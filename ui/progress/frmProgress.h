#pragma once
// The download window: a small tool window "ダウンロード" with a bar, the
// page being fetched, a size line (the bytes received in this run) and
// "キャンセル". It opens centred on its owner and wholly on its screen. A download pass shows it
// for one run (QtUserInterface::BeginProgress), steps it once per page and
// asks it between pages whether the user cancelled.
//
// The bar counts steps up to the maximum, filling in red; when the count
// reaches the maximum the bar is cleared and starts over, so a pass whose
// steps outnumber the estimate still shows movement. A pass that learns its
// real size on the way changes the maximum (ChangeMaximum) and the bar
// shows the same count against it.

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace velmora {

class ProgressStrip;

class frmProgress : public QDialog {
  Q_OBJECT

 public:
  explicit frmProgress(QWidget* owner = nullptr);

  // `Progress`: the maximum (10 when the value is 0 or less); lets events run.
  void SetProgress(int maximum);
  // A new maximum for the count so far (ignored when 0 or less); the bar is
  // drawn again.
  void ChangeMaximum(int maximum);
  // `FileName`: shown in the file label unless empty (a long path with its
  // middle left out; the whole of it in the label's tool tip).
  void SetFileName(const QString& name);
  const QString& FileName() const { return fileName_; }
  // One step of the bar.
  void CountProgress();
  // Bytes of page answers that arrived: the size line counts them for the run.
  void AddReceived(std::uint64_t bytes);
  std::uint64_t Received() const { return received_; }
  // `Cancel`: whether "キャンセル" was pressed since the window was made.
  bool Cancel() const { return cancelled_; }

  int Maximum() const { return maximum_; }
  int Count() const { return count_; }
  // How long a full bar stays before it starts over (200 ms).
  void SetRestartPauseMs(int ms) { restartPauseMs_ = ms; }

  ProgressStrip* Bar() const { return bar_; }
  QLabel* FileLabel() const { return lblFile_; }
  QLabel* SizeLabel() const { return lblSize_; }
  QPushButton* CancelButton() const { return btnCancel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape and the close box do not end a download: cancel does.
  void reject() override;

 private:
  void OnCancel();
  static void LetEventsRun();

  ProgressStrip* bar_;
  QLabel* lblFile_;
  QLabel* lblSize_;
  QPushButton* btnCancel_;
  QString fileName_;
  int maximum_ = 0;
  int count_ = 0;
  std::uint64_t received_ = 0;
  bool cancelled_ = false;
  int restartPauseMs_ = 200;
};

}  // namespace velmora
