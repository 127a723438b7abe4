#pragma once
// The settings dialog "環境設定": the SPAT4 credentials, the two PAT output
// folders and layouts, the network values, the login wait, the user's web
// page, the grid font size and four options. It shows the settings held by
// mMain; ＯＫ takes the fields back, saves the settings file and creates
// the output folders. The credentials must be complete for ＯＫ; the close
// box warns when they are not, and closes all the same; ｷｬﾝｾﾙ and Esc close
// without a word. Each number and birth-date box is checked as it is left:
// a value it cannot take (month 13) is named in red under the fields at once.
//
// A number outside its field's range (windowlogic/config/SettingsInput.h),
// one folder for both PAT layouts while both are ticked, or a PAT folder
// that cannot be made is refused with a message naming the field, and the
// dialog stays open on it; an empty number box leaves its setting as it was.

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/UserInterface.h"
#include "program/mMain.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class clsBrowsFolder;
struct NumberField;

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
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildUser();
  QWidget* BuildOdds();
  QWidget* BuildNetwork();
  QWidget* BuildView();
  void Fill();
  std::vector<std::pair<QLineEdit*, const NumberField*>> NumberBoxes() const;
  // Shows the message, puts the focus on the box; false.
  bool Refuse(QLineEdit* box, const std::string& message);
  std::string FieldReason(QLineEdit* box) const;
  // A box was left: a value it cannot take is named under the fields and
  // the box is tinted, at once.
  void CheckField(QLineEdit* box);
  bool CheckNumbers();
  bool CheckPatFolders();
  bool MakeOutputFolders();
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
  QCheckBox* ckHistory_ = nullptr;  // HistoryUpdate
  QLabel* lblCheck_ = nullptr;
  std::function<bool(clsBrowsFolder&)> picker_;
};

// Makes the settings dialog the first-run step of start-up (no subscriber
// number yet): shown modally before the settings are saved.
void InstallFirstRunDialog(mMain& main, UserInterface& ui);

}  // namespace velmora
