#include "ui/about/frmAbout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

TEST(About, CaptionAndVersion) {
  test::QtApp();
  EXPECT_EQ(frmAbout::VersionText(3, 4, 0).toStdString(), "Version 3.04.00");
  EXPECT_EQ(frmAbout::VersionText(0, 12, 7).toStdString(), "Version 0.12.07");
  frmAbout about;
  EXPECT_EQ(about.windowTitle().toStdString(), "Spat4Velmoraのﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text().toStdString(),
            "SPAT4専用オッズブラウザ 「ベルモラ for SPAT4」");
  about.show();
  QTest::keyClick(&about, Qt::Key_Escape);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace velmora
