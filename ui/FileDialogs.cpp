/*
 * Builds Qt's own, non-native file dialogs with Japanese labels. A proxy model writes the folder
 * type and modification dates in Japanese whatever the system locale. `MakeDialog` sets up what
 * every dialog shares, and the folder and save makers add the mode, start folder and labels.
 * `ChooseFolder` and `ChooseSaveFile` run a dialog modally, return its first selected path or an
 * empty string, and delete it. `ExistingFolderOf` climbs a path to the nearest folder that exists,
 * for use as a start directory.
 */
#include "ui/FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace velmora::ui {
namespace {

// The file list's columns as Qt's file model has them.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

// Qt's file model names a folder's type and writes its dates by the system's
// locale, whose texts the Japanese translation does not cover ("Folder",
// "Mar 13 2010"): this model says them in Japanese.
class JapaneseFileModel final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the displayed text of the type and date columns is replaced; other columns and roles
    // pass through to the base model.
    if (role == Qt::DisplayRole && (index.column() == kType || index.column() == kDate)) {
      // If the source is not a file system model, the base text is used.
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QFileInfo info = files->fileInfo(mapToSource(index));
        // A fixed year/month/day hours:minutes format, independent of locale.
        if (index.column() == kDate) return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        if (info.isDir()) return QStringLiteral("フォルダ");
        // "report.csv" is shown as "CSV ファイル"; a name without a suffix is shown as "ファイル".
        return info.suffix().isEmpty() ? QStringLiteral("ファイル") : info.suffix().toUpper() + QStringLiteral(" ファイル");
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      switch (section) {
        case kName:
          return QStringLiteral("名前");
        case kSize:
          return QStringLiteral("サイズ");
        case kType:
          return QStringLiteral("種類");
        case kDate:
          return QStringLiteral("更新日時");
        default:
          break;
      }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

QFileDialog* MakeDialog(QWidget* owner, const QString& title) {
  auto* dialog = new QFileDialog(owner, title);
  // Qt applies the proxy model and the label texts only to its own dialog, not the native one.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  // The dialog owns the proxy and deletes it with itself.
  dialog->setProxyModel(new JapaneseFileModel(dialog));
  dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("場所:"));
  dialog->setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
  return dialog;
}

}  // namespace

QString ExistingFolderOf(const QString& path, const QString& fallback) {
  // A blank path gives the fallback at once.
  if (path.trimmed().isEmpty()) return fallback;
  QFileInfo at(QDir::cleanPath(QDir::fromNativeSeparators(path.trimmed())));
  // Climbs at most 64 levels before giving up and returning the fallback.
  for (int depth = 0; depth < 64; ++depth) {
    if (at.isDir()) return at.absoluteFilePath();
    const QString parent = at.absolutePath();
    // At the root the parent equals the path itself, so the climb stops there. For example, from
    // "C:/data/new/a.txt" where only "C:/data" exists, it tries a.txt, then new, then returns
    // "C:/data".
    if (parent == at.absoluteFilePath()) break;
    at = QFileInfo(parent);
  }
  return fallback;
}

QFileDialog* MakeFolderDialog(QWidget* owner, const QString& title, const QString& start) {
  QFileDialog* dialog = MakeDialog(owner, title);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setDirectory(start);
  dialog->setLabelText(QFileDialog::FileName, QStringLiteral("フォルダ名:"));
  dialog->setLabelText(QFileDialog::FileType, QStringLiteral("種類:"));
  dialog->setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
  return dialog;
}

QFileDialog* MakeSaveDialog(QWidget* owner, const QString& title, const QString& proposed, const QString& filter) {
  QFileDialog* dialog = MakeDialog(owner, title);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // "CSV (*.csv);;All (*)" becomes two filters.
  dialog->setNameFilters(filter.split(QStringLiteral(";;")));
  const QFileInfo file(proposed);
  // Starts in the proposed file's folder, or its nearest existing parent, or else the home folder.
  dialog->setDirectory(ExistingFolderOf(file.absolutePath(), QDir::homePath()));
  dialog->selectFile(file.fileName());
  dialog->setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
  dialog->setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
  dialog->setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
  return dialog;
}

QString ChooseFolder(QWidget* owner, const QString& title, const QString& start) {
  QFileDialog* dialog = MakeFolderDialog(owner, title, start);
  // An accepted dialog with nothing selected counts as no choice.
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString folder = chosen ? dialog->selectedFiles().constFirst() : QString();
  // Deleted here because the owner, as its parent, would otherwise keep it alive.
  delete dialog;
  return folder;
}

QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& proposed, const QString& filter) {
  QFileDialog* dialog = MakeSaveDialog(owner, title, proposed, filter);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString file = chosen ? dialog->selectedFiles().constFirst() : QString();
  delete dialog;
  return file;
}

}  // namespace velmora::ui
