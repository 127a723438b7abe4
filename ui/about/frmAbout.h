#pragma once
// The version box: the program's name and version and a link to the
// program's guide, the README.md that lies with the program (in its own
// folder, in the installed docs, or in the source tree above a build
// folder), opened in the desktop's viewer. "OK", Enter and Escape close it.

#include <QDialog>
#include <QUrl>
#include <functional>

#include "core/UserInterface.h"

class QLabel;

namespace velmora {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  // `ui` tells the user when the link cannot be opened (none: not told).
  explicit frmAbout(QWidget* owner = nullptr, UserInterface* ui = nullptr);

  // "Version 3.04.00" for 3, 4, 0.
  static QString VersionText(int major, int minor, int revision);
  // The guide: the first README.md found from the program's folder
  // `programDir` (beside it, ../share/doc/velmora/, or up to four folders
  // up); empty when there is none.
  static QString GuideFile(const QString& programDir);
  // The link: the guide as a file:// address; empty when there is none.
  static QUrl GuideUrl(const QString& programDir);

  QLabel* VersionLabel() const { return lblVersion_; }
  QLabel* UrlLabel() const { return lblURL_; }
  // How the link is opened (QDesktopServices by default).
  void SetUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QUrl guide_;
  QLabel* lblURL_;
  QLabel* lblVersion_;
  UserInterface* ui_;
  std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace velmora
