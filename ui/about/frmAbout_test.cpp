#include "ui/about/frmAbout.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"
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

// The link leads to the program's guide where it lies: beside the program,
// in the installed docs, or in the source tree above a build folder.
TEST(About, LinksToTheGuideThatIsThere) {
  test::QtApp();
  test::TempDir dir;
  const QString root = QString::fromStdString(PathToUtf8(dir.path()));
  const auto write = [&](const std::string& relative) {
    std::filesystem::create_directories((dir.path() / relative).parent_path());
    ASSERT_TRUE(WriteFileAtomic(dir.path() / relative, "# Velmora\n"));
  };
  std::filesystem::create_directories(dir.path() / "usr/bin");
  EXPECT_EQ(frmAbout::GuideFile(root + QStringLiteral("/usr/bin")), QString()) << "nothing there";
  write("usr/share/doc/velmora/README.md");
  EXPECT_EQ(frmAbout::GuideFile(root + QStringLiteral("/usr/bin")),
            QFileInfo(root + QStringLiteral("/usr/share/doc/velmora/README.md")).canonicalFilePath());
  write("usr/bin/README.md");  // a copy beside the program comes first
  EXPECT_EQ(frmAbout::GuideFile(root + QStringLiteral("/usr/bin")),
            QFileInfo(root + QStringLiteral("/usr/bin/README.md")).canonicalFilePath());
  write("src/README.md");
  std::filesystem::create_directories(dir.path() / "src/build/testing/app/gui");
  const QUrl url = frmAbout::GuideUrl(root + QStringLiteral("/src/build/testing/app/gui"));
  EXPECT_TRUE(url.isLocalFile());
  EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));
  EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/src/README.md")));

  // This test program lies in a build folder of the source tree: the box
  // links to its README and opens it when clicked.
  frmAbout about;
  std::vector<QUrl> opened;
  about.SetUrlOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  about.show();
  QTest::mouseClick(about.UrlLabel(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_TRUE(QFileInfo::exists(opened[0].toLocalFile())) << opened[0].toString().toStdString();
  EXPECT_FALSE(about.UrlLabel()->text().contains(QStringLiteral("example")));
}

}  // namespace
}  // namespace velmora
