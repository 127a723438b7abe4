#include "ui/config/clsBrowsFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace velmora {

QString clsBrowsFolder::StartFolder() const {
  if (pUseDir && !pUseInitDir.isEmpty()) return pUseInitDir;
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool clsBrowsFolder::mShowDialog() {
  const auto options = QFileDialog::ShowDirsOnly | QFileDialog::Options(pFlags);
  return Choose(QFileDialog::getExistingDirectory(pTarget, pDialogTitle, StartFolder(), options));
}

bool clsBrowsFolder::Choose(const QString& folder) {
  pathName_ = QDir::toNativeSeparators(folder);
  displayName_ = folder.isEmpty() ? QString() : QDir(folder).dirName();
  return !pathName_.isEmpty() || !displayName_.isEmpty();
}

}  // namespace velmora
