#pragma once
// The settings dialog "環境設定": the SPAT4 credentials, the two PAT output
// folders and layouts, the network values, the login wait, the user's web
// page, the grid font size and four options. It shows the settings held by
// mMain; ＯＫ takes the fields back, saves the settings file and creates
// the output folders. The credentials must be complete for ＯＫ; closing
// any other way warns when they are not, and closes all the same.
//
// Numbers are taken back only when their text is digits: the subscriber
// number keeps its last 8 digits, the PIN its last 4; any other field whose
// text is not a number leaves its setting as it was.

#include <QDialog>
#include <functional>

#include "program/mMain.h"
#include "core/UserInterface.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class clsBrowsFolder;

class frmConfig : public QDialog {
  Q_OBJECT

 public:
  frmConfig(mMain& main, UserInterface& ui, QWidget* parent = nullptr);

  // Subscriber number, PIN and a valid birth date are all given.
  bool IsComplete() const;
  // ＯＫ.
  void OnOK();
  // 参照 beside folder i (0 PAT98, 1 PAT V50).
  void OnBrowse(int index);
  // How the folder picker is shown (clsBrowsFolder::mShowDialog by default).
  void SetFolderPicker(std::function<bool(clsBrowsFolder&)> picker) { picker_ = std::move(picker); }

  QLineEdit* IdBox(int index) const { return txtID_[static_cast<std::size_t>(index)]; }
  QLineEdit* PatBox(int index) const { return txtPAT_[static_cast<std::size_t>(index)]; }

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildUser();
  QWidget* BuildOdds();
  QWidget* BuildNetwork();
  QWidget* BuildView();
  void Fill();
  void TakeBack();

  mMain& main_;
  UserInterface& ui_;
  std::array<QLineEdit*, 5> txtID_{};
  std::array<QCheckBox*, 2> chkPAT_{};
  std::array<QLineEdit*, 2> txtPAT_{};
  std::array<QLineEdit*, 2> txtTimeout_{};
  QCheckBox* ckOptNet_ = nullptr;
  QLineEdit* txtWait_ = nullptr;
  QLineEdit* txtUrl_ = nullptr;
  QButtonGroup* optFont_ = nullptr;
  std::array<QCheckBox*, 4> ckOpt_{};
  std::function<bool(clsBrowsFolder&)> picker_;
};

// Makes the settings dialog the first-run step of start-up (no subscriber
// number yet): shown modally before the settings are saved.
void InstallFirstRunDialog(mMain& main, UserInterface& ui);

}  // namespace velmora
