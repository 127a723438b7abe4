#pragma once
// The file and folder choosers, Japanese throughout: Qt's own dialog (the
// desktop's native one may speak the system's language instead), with its
// labels and buttons in Japanese, the type column saying フォルダ and the
// dates written the Japanese way whatever the system's locale, opening in
// the folder the field names (or, where that is gone, the nearest folder
// above it that is there).

#include <QString>

class QFileDialog;
class QWidget;

namespace velmora::ui {

// The folder a chooser opens in for `path` (a folder or a file in one): the
// path's nearest existing folder; `fallback` when none of it exists or the
// path is empty.
QString ExistingFolderOf(const QString& path, const QString& fallback);

// A folder chooser (not shown), opening in `start`.
QFileDialog* MakeFolderDialog(QWidget* owner, const QString& title, const QString& start);
// A save-file chooser (not shown), proposing `proposed` in its folder.
QFileDialog* MakeSaveDialog(QWidget* owner, const QString& title, const QString& proposed, const QString& filter);

// Shows the chooser modally: the chosen path, empty for a cancel.
QString ChooseFolder(QWidget* owner, const QString& title, const QString& start);
QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& proposed, const QString& filter);

}  // namespace velmora::ui
