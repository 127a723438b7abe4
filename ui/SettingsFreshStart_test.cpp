// An unreadable settings file at the window program's start: the question in
// a Qt message box, answered both ways (the answer queued, as the tests of
// every box do). Quitting leaves the file byte for byte; starting afresh
// keeps it byte for byte beside it and goes on as a first run.
#include "program/SettingsFreshStart.h"

#include <gtest/gtest.h>

#include "core/testsupport/TempDir.h"
#include "program/mMain.h"
#include "ui/QtUserInterface.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

TEST(SettingsFreshStart, TheWindowProgramOffersAFreshStartOrQuits) {
  test::QtApp();
  test::TempDir home;
  ManualClock clock(DateTime::FromCivil({2024, 5, 20, 8, 15, 0}));
  QtUserInterface ui;
  Environment env{home.path(), clock, ui};
  // Cut short: the [PrivateInfo] section the program writes last is missing.
  const std::string cut = "[Position]\r\nOddsLEFT=10\r\nOddsTOP=20\r\nLastDate=2024/05/19\r\n[Folder]\r\nData=";
  const std::filesystem::path ini = home.Write("Spat4Velmora.INI", cut);
  const std::filesystem::path kept = home / "Spat4Velmora.INI.unreadable-20240520-081500";

  ui.SetNextAnswer(MessageAnswer::No);
  EXPECT_EQ(OfferFreshStart(env), SettingsStart::Quit);
  ASSERT_EQ(ui.AnsweredMessages().size(), 1u);
  const std::string& question = ui.AnsweredMessages()[0];
  EXPECT_EQ(question.rfind("設定ファイル " + ini.string() + " を読み込めません: ", 0), 0u) << question;
  EXPECT_NE(question.find("途中で切れた"), std::string::npos) << question;
  EXPECT_TRUE(test::TempDir::Read(ini) == cut);
  EXPECT_FALSE(std::filesystem::exists(kept));

  ui.SetNextAnswer(MessageAnswer::Yes);
  EXPECT_EQ(OfferFreshStart(env), SettingsStart::Fresh);
  EXPECT_TRUE(test::TempDir::Read(kept) == cut);
  mMain m(env, "");
  int firstRunDialogs = 0;
  m.Hooks.firstRun = [&](mMain&) { ++firstRunDialogs; };
  EXPECT_TRUE(m.StartUp());
  EXPECT_EQ(firstRunDialogs, 1);
  EXPECT_EQ(m.Settings.OddsLEFT, 0) << "the defaults, nothing of the unreadable file";
  EXPECT_TRUE(m.Settings.LastDate.IsEmpty());
  EXPECT_NE(test::TempDir::Read(ini).find("[PrivateInfo]"), std::string::npos) << "a fresh file was saved";
  EXPECT_TRUE(test::TempDir::Read(kept) == cut);
}

}  // namespace
}  // namespace velmora
