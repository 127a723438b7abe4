#pragma once
// The version box: the program's name and version and a link to its web
// page. "OK", Enter and Escape close it.

#include <QDialog>

class QLabel;

namespace velmora {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* owner = nullptr);

  // "Version 3.04.00" for 3, 4, 0.
  static QString VersionText(int major, int minor, int revision);
  // The product's web page.
  static QString ProductUrl();

  QLabel* VersionLabel() const { return lblVersion_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* lblURL_;
  QLabel* lblVersion_;
};

}  // namespace velmora
