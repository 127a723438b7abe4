#pragma once
// The folder picker of the settings dialog's 参照 buttons: Qt's own folder
// dialog in Japanese (ui/FileDialogs.h). It opens at pUseInitDir when pUseDir
// is set and the path is not empty (at its nearest folder that exists), in
// the home folder otherwise.

#include <QString>

class QWidget;

namespace velmora {

class clsBrowsFolder {
 public:
  // Options of the picker (QFileDialog::Option bits); 0 = the defaults.
  int pFlags = 0;
  QString pDialogTitle;
  bool pUseDir = false;
  QString pUseInitDir;
  QWidget* pTarget = nullptr;  // owner window

  // The chosen folder and its name; empty until a folder was chosen.
  const QString& pPathName() const { return pathName_; }
  const QString& pDisplayName() const { return displayName_; }

  // Shows the picker. True when a folder was chosen.
  bool mShowDialog();
  // The folder the picker opens at.
  QString StartFolder() const;
  // Takes a folder as if it had been chosen (also what mShowDialog does).
  bool Choose(const QString& folder);

 private:
  QString pathName_;
  QString displayName_;
};

}  // namespace velmora
