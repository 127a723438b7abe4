/*
 * Checks where the choosers open and that they speak Japanese. ExistingFolderOf runs over a table
 * of paths and expected folders. The two dialogs are built unshown and read back through their
 * label texts, starting directory and name filters. Their type and date columns are read through
 * the proxy model that sits over the QFileSystemModel.
 */
#include "ui/FileDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <memory>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora::ui {
namespace {

// Goes through UTF-8 so that Japanese names such as the proposed save file keep their characters.
QString Q(const std::filesystem::path& p) { return QString::fromStdString(PathToUtf8(p)); }

TEST(FileDialogs, StartInTheNearestFolderThatIsThere) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "PAT98");
  // The expected folders are built on the absolute form, so ExistingFolderOf must give absolute
  // paths joined with '/'.
  const QString root = QFileInfo(Q(dir.path())).absoluteFilePath();
  const std::pair<QString, QString> cases[] = {
      {Q(dir.path() / "PAT98"), root + QStringLiteral("/PAT98")},
      {Q(dir.path() / "PAT98" / "gone" / "deeper"), root + QStringLiteral("/PAT98")},
      {Q(dir.path() / "PAT98" / "file.csv"), root + QStringLiteral("/PAT98")},
      {QString(), QStringLiteral("/fallback")},
      {QStringLiteral("   "), QStringLiteral("/fallback")},
  };
  // Streaming the path names the failing case.
  for (const auto& [path, folder] : cases) EXPECT_EQ(ExistingFolderOf(path, QStringLiteral("/fallback")), folder) << path.toStdString();
}

// Qt's own dialog, in Japanese: its labels, the folder type and the dates,
// whatever the system's locale says.
TEST(FileDialogs, SpeakJapaneseInTheirLabelsTypesAndDates) {
  test::QtApp();
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "sub");
  // A file beside the folder gives the type column a file row to check.
  ASSERT_TRUE(WriteFileAtomic(dir.path() / "odds.csv", "1\r\n"));
  std::unique_ptr<QFileDialog> folder(MakeFolderDialog(nullptr, QStringLiteral("ﾌｫﾙﾀﾞを指定してください"), Q(dir.path())));
  EXPECT_TRUE(folder->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(folder->labelText(QFileDialog::LookIn).toStdString(), "場所:");
  EXPECT_EQ(folder->labelText(QFileDialog::FileName).toStdString(), "フォルダ名:");
  EXPECT_EQ(folder->labelText(QFileDialog::Accept).toStdString(), "選択");
  EXPECT_EQ(folder->labelText(QFileDialog::Reject).toStdString(), "キャンセル");
  // Both sides are canonicalised, so a symbolic link in the temporary path does not fail the
  // comparison.
  EXPECT_EQ(QFileInfo(folder->directory().absolutePath()).canonicalFilePath(),
            QFileInfo(Q(dir.path())).canonicalFilePath());

  std::unique_ptr<QFileDialog> save(MakeSaveDialog(nullptr, QStringLiteral("CSVファイル名を入力してください"),
                                                   Q(dir.path() / "大井01R.csv"),
                                                   QStringLiteral("CSVファイル (*.csv);;全てのファイル (*)")));
  EXPECT_EQ(save->labelText(QFileDialog::Accept).toStdString(), "保存");
  // The ';;' in the filter string splits it into two filters.
  EXPECT_EQ(save->nameFilters().size(), 2);
  // The view shows the proxy's data, so cells are read through it and come out as the dialog
  // presents them.
  auto* proxy = save->proxyModel();
  ASSERT_NE(proxy, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  ASSERT_NE(files, nullptr);
  const auto cell = [&](const std::filesystem::path& p, int column) {
    return proxy->mapFromSource(files->index(Q(p), column)).data().toString();
  };
  EXPECT_EQ(cell(dir.path() / "sub", 2).toStdString(), "フォルダ");
  EXPECT_EQ(cell(dir.path() / "odds.csv", 2).toStdString(), "CSV ファイル");
  const QString date = cell(dir.path() / "sub", 3);
  // Year, month and day are joined by slashes, then hours:minutes, all with fixed digit counts,
  // whatever the system locale.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(date).hasMatch())
      << date.toStdString();
  EXPECT_EQ(proxy->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "種類");
  EXPECT_EQ(proxy->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "更新日時");
}

}  // namespace
}  // namespace velmora::ui
