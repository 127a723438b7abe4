/*
 * Runs the folder picker and records its answer: mShowDialog opens the dialog at StartFolder and
 * passes the chosen folder, or an empty text, to Choose, which stores it.
 */
#include "ui/config/clsBrowsFolder.h"

#include "ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace velmora {

QString clsBrowsFolder::StartFolder() const {
  const QString home = QDir::homePath();
  if (pUseDir && !pUseInitDir.isEmpty()) return ui::ExistingFolderOf(pUseInitDir, home);
  return home;
}

bool clsBrowsFolder::mShowDialog() {
  QFileDialog* dialog = ui::MakeFolderDialog(pTarget, pDialogTitle, StartFolder());
  if (pFlags != 0) dialog->setOptions(dialog->options() | QFileDialog::Options(pFlags));
  // A cancel or an empty selection leaves folder empty, so Choose returns false.
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString folder = chosen ? dialog->selectedFiles().constFirst() : QString();
  delete dialog;
  return Choose(folder);
}

bool clsBrowsFolder::Choose(const QString& folder) {
  pathName_ = QDir::toNativeSeparators(folder);
  displayName_ = folder.isEmpty() ? QString() : QDir(folder).dirName();
  return !pathName_.isEmpty() || !displayName_.isEmpty();
}

}  // namespace velmora
