// Qt's standard buttons speak Japanese once the translations are installed
// (Debian's qt6-translations-l10n, which scripts/install-deps installs).
#include "ui/QtTranslations.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

TEST(QtTranslations, StandardButtonsAreJapanese) {
  test::QtApp();
  // The translator is installed on the running application, so every widget made afterwards is
  // translated.
  QTranslator* translator = ui::InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "qtbase_ja not found: run scripts/install-deps";

  QMessageBox box(QMessageBox::Question, QStringLiteral("ベルモラ"), QStringLiteral("取得しますか？"),
                  QMessageBox::Yes | QMessageBox::No);
  // startsWith allows for anything the translation appends after the word.
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
      << box.button(QMessageBox::Yes)->text().toStdString();
  EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

  // The translator is removed before it is deleted, so later tests in the same process see Qt's
  // untranslated texts.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
}  // namespace velmora
