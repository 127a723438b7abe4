/*
 * GoogleTest cases that drive frmConfig through its child widgets, found by object name, inside a
 * Qt test application. Each case gets a temporary folder, a manual clock, a scripted user
 * interface that records messages instead of showing them, an Environment over those three and an
 * mMain built on it. Helpers type into boxes with setText and press buttons with real mouse
 * clicks, so only the checks that ＯＫ runs take part unless a case moves the focus itself. Results
 * are read back from the mMain's Settings, from the recorded messages and from whether the
 * settings file exists under the program folder.
 */
#include "ui/config/frmConfig.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/AtomicFile.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "program/SettingsFile.h"
#include "ui/config/clsBrowsFolder.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

struct ConfigTest : ::testing::Test {
  // Runs after the members below are built but before any test body creates a widget, so a
  // QApplication exists for every dialog made here.
  ConfigTest() { test::QtApp(); }

  test::TempDir dir;
  // A fixed manual clock keeps anything that reads today's date the same on every run.
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 0})};
  ScriptedUserInterface ui;
  // Declared after dir, clock and ui because it is built from all three; state, declared after it,
  // is built from env.
  Environment env{dir.path(), clock, ui};
  mMain state{env, ""};

  template <typename T>
  static T* Find(QWidget& w, const char* name) {
    // Looks up the child by its object name at any depth below the widget.
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    // A missing child records a failure naming it but still returns null, so the caller's next use
    // of it crashes the case.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // setText sends no focus-out, so the as-you-leave check does not run; only ＯＫ's checks see this
  // text.
  static void Type(QWidget& w, const char* name, const QString& text) { Find<QLineEdit>(w, name)->setText(text); }
  static std::string Shown(QWidget& w, const char* name) { return Find<QLineEdit>(w, name)->text().toStdString(); }
  // A complete, valid credential set: an 8-digit subscriber number, a 4-digit PIN and the birth
  // date that the ＯＫ test expects to read back.
  static void FillCredentials(QWidget& w) {
    Type(w, "txtID0", QStringLiteral("12345678"));
    Type(w, "txtID1", QStringLiteral("4321"));
    Type(w, "txtID2", QStringLiteral("1970"));
    Type(w, "txtID3", QStringLiteral("1"));
    Type(w, "txtID4", QStringLiteral("2"));
  }
  // A mouse click fires the button's clicked signal the same way a user's click does.
  static void Click(QWidget& w, const char* name) { QTest::mouseClick(Find<QPushButton>(w, name), Qt::LeftButton); }
  bool Saved() const { return std::filesystem::exists(ProgramFolder(dir.path()).SettingsFile()); }
  // Every recorded message must be a warning; the texts are returned in the order they were shown.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) {
      EXPECT_EQ(m.icon, MessageIcon::Warning);
      texts.push_back(m.text);
    }
    return texts;
  }
};

// Numbers are zero-padded to their field width: ID 1234 shows as 00001234 and PIN 12 as 0012. The
// birth date is split over three boxes, and txtWait shows 5000 although the test never sets
// LoginWait.
TEST_F(ConfigTest, ShowsTheSettingsPadded) {
  state.Settings.ID = 1234;
  state.Settings.Pass = 12;
  state.Settings.Birth = DateTime::FromDate(1970, 1, 2);
  state.Settings.Output1 = "/pat/98";
  state.Settings.TimeOut2 = 45;
  state.Settings.Font = 2;
  state.Settings.Option1 = 0;
  state.Settings.Option4 = 1;
  frmConfig d(state, ui);
  EXPECT_EQ(d.windowTitle().toStdString(), "環境設定");
  EXPECT_EQ(Shown(d, "txtID0"), "00001234");
  EXPECT_EQ(Shown(d, "txtID1"), "0012");
  EXPECT_EQ(Find<QLineEdit>(d, "txtID1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Shown(d, "txtID2") + Shown(d, "txtID3") + Shown(d, "txtID4"), "19700102");
  EXPECT_EQ(Shown(d, "txtPAT0"), "/pat/98");
  EXPECT_EQ(Shown(d, "txtTimeout1"), "45");
  EXPECT_EQ(Shown(d, "txtWait"), "5000");
  EXPECT_TRUE(Find<QRadioButton>(d, "optFont2")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(d, "ckOpt0")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(d, "ckOpt3")->isChecked());
  EXPECT_EQ(Find<QCheckBox>(d, "ckOpt3")->text().toStdString(), "HTMLファイルを残す(OFF推奨)");
  EXPECT_EQ(Find<QLineEdit>(d, "txtPAT1")->toolTip().toStdString(), "PATオッズの出力フォルダを指定します");
  EXPECT_EQ(Find<QLineEdit>(d, "txtID3")->toolTip().toStdString(), "yyyy/mm/ddの形式");

  // A fresh mMain has no credentials; all five boxes stay empty rather than showing zeros.
  mMain fresh(env, "");
  frmConfig empty(fresh, ui);
  for (const char* box : {"txtID0", "txtID1", "txtID2", "txtID3", "txtID4"}) EXPECT_EQ(Shown(empty, box), "") << box;
}

// Every kind of field is changed before ＯＫ, then read back from Settings, from the box and, after
// a reload, from the saved file.
TEST_F(ConfigTest, OkTakesEverythingBackSavesAndMakesTheFolders) {
  frmConfig d(state, ui);
  d.show();
  FillCredentials(d);
  Type(d, "txtID0", QStringLiteral("87654321"));
  Type(d, "txtID1", QStringLiteral("6789"));
  // The trailing "/" is appended so that the test can check it is removed, both in the setting and
  // in the box.
  const QString pat98 = QString::fromStdString(ProgramFolder::FolderText(dir / "out/PAT98")) + QStringLiteral("/");
  Type(d, "txtPAT0", pat98);
  Type(d, "txtPAT1", QString::fromStdString(ProgramFolder::FolderText(dir / "out/V50")));
  Type(d, "txtTimeout0", QStringLiteral("20"));
  // An empty number box keeps its old value, which is why TimeOut2 is still 30 below.
  Type(d, "txtTimeout1", QString());  // empty: unchanged
  Type(d, "txtWait", QStringLiteral("60000"));
  Type(d, "txtUrl", QStringLiteral("https://user.test/"));
  Find<QCheckBox>(d, "chkPAT0")->setChecked(true);
  Find<QCheckBox>(d, "ckOptNet")->setChecked(true);
  Find<QCheckBox>(d, "ckOpt1")->setChecked(true);
  // The history box starts unticked here; ticking it must come back as HistoryUpdate 1 after the
  // reload.
  EXPECT_FALSE(Find<QCheckBox>(d, "ckHistory")->isChecked());
  Find<QCheckBox>(d, "ckHistory")->setChecked(true);
  Find<QRadioButton>(d, "optFont0")->setChecked(true);
  Click(d, "btnOK");

  // A clean ＯＫ shows no message, hides the dialog and accepts it.
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const Settings& s = state.Settings;
  EXPECT_EQ(s.ID, 87654321);
  EXPECT_EQ(s.Pass, 6789);
  EXPECT_EQ(s.Birth, DateTime::FromDate(1970, 1, 2));
  EXPECT_EQ(s.Output1, ProgramFolder::FolderText(dir / "out/PAT98"));  // the trailing separator goes
  EXPECT_EQ(Shown(d, "txtPAT0"), s.Output1);                           // from the box too
  EXPECT_EQ(s.TimeOut1, 20);
  EXPECT_EQ(s.TimeOut2, 30);
  EXPECT_EQ(s.LoginWait, 60000);
  EXPECT_EQ(s.UserUrl, "https://user.test/");
  // chkPAT0 sets PAT1; chkPAT1 was not ticked, so PAT2 stays 0.
  EXPECT_EQ(s.PAT1, 1);
  EXPECT_EQ(s.PAT2, 0);
  EXPECT_EQ(s.Proxy, 1);
  EXPECT_EQ(s.Option1, 1);
  EXPECT_EQ(s.Option2, 1);
  EXPECT_EQ(s.Font, 0);
  // ＯＫ creates both output folders, including the missing "out" parent.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out/PAT98"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out/V50"));
  // A second mMain reads the saved file, which proves the values were written and are not only
  // held in memory.
  mMain reread(env, "");
  reread.LoadSettings();
  EXPECT_EQ(reread.Settings.ID, 87654321);
  EXPECT_EQ(reread.Settings.Pass, 6789);
  EXPECT_EQ(reread.Settings.HistoryUpdate, 1);
}

// A value outside its field's range is refused, not cut or dropped: the
// message names the field and its range, the box has the focus, the dialog
// stays open and nothing is saved.
TEST_F(ConfigTest, BadValuesAreRefusedAndKeepTheDialogOpen) {
  dir.Write("file", "not a folder");  // a folder under a file cannot be made, not even by root
  const QString blocked = QString::fromStdString(ProgramFolder::FolderText(dir / "file/PAT98"));
  struct Case {
    const char* box;
    QString text;
    std::string message;
  };
  // Each row spoils one field of an otherwise complete form. "00000000" is zero, below the lower
  // bound of 1; "12x" contains a letter; the 11-digit wait is past 60000.
  const Case cases[] = {
      {"txtID0", QStringLiteral("1234567890"), "加入者番号は1〜99999999の範囲（8桁以内の数字）で入力してください"},
      {"txtID0", QStringLiteral("00000000"), "加入者番号は1〜99999999の範囲（8桁以内の数字）で入力してください"},
      {"txtID1", QStringLiteral("56789"), "暗証番号は0〜9999の範囲（4桁以内の数字）で入力してください"},
      {"txtTimeout0", QStringLiteral("0"), "接続ﾀｲﾑｱｳﾄは1〜600秒の範囲（3桁以内の数字）で入力してください"},
      {"txtTimeout1", QStringLiteral("12x"), "受信ﾀｲﾑｱｳﾄは1〜600秒の範囲（3桁以内の数字）で入力してください"},
      {"txtWait", QStringLiteral("99999999999"), "ﾛｸﾞｲﾝｳｪｲﾄは0〜60000msの範囲（5桁以内の数字）で入力してください"},
      {"txtPAT0", blocked,
       "PAT98形式の出力フォルダを作成できません：" + blocked.toStdString() +
           "\n書き込みできる場所のフォルダを指定してください"},
  };
  // Each case gets a fresh dialog and an empty message list, and hides the dialog at the end so it
  // does not linger.
  for (const Case& c : cases) {
    ui.messages.clear();
    frmConfig d(state, ui);
    d.show();
    FillCredentials(d);
    Type(d, c.box, c.text);
    Click(d, "btnOK");
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.box;
    EXPECT_TRUE(d.isVisible()) << c.box;
    // The refused box must hold the focus, so the user can correct it at once.
    EXPECT_EQ(d.focusWidget(), Find<QLineEdit>(d, c.box)) << c.box;
    d.hide();
  }
  // After every refusal nothing was taken back and no settings file was written.
  EXPECT_EQ(state.Settings.ID, 0);
  EXPECT_FALSE(Saved());
}

// PAT98 and PAT V50 write files of the same names: both ticked, they need a
// folder each. The first-run folders (both the program folder) are refused
// with a message naming both fields and what to do; the dialog stays open
// on the PAT V50 folder and nothing is saved. One ticked, or two folders,
// are taken.
TEST_F(ConfigTest, BothPatLayoutsNeedAFolderEach) {
  // The test folder in the same text form the dialog shows, used as the shared first-run folder.
  const QString home = QString::fromStdString(ProgramFolder::FolderText(dir.path()));
  std::filesystem::create_directories(dir / "pat");
  // A link to "pat", so that two different spellings name one real folder.
  std::filesystem::create_directory_symlink(dir / "pat", dir / "link");
  const struct {
    const char* name;
    bool pat98, v50;
    QString folder98, folderV50;
    bool refused;
  } cases[] = {
      {"first-run folders", true, true, home, home, true},
      {"trailing separator", true, true, home + "/pat", home + "/pat/", true},
      {"through a link", true, true, home + "/pat", home + "/link", true},
      {"dot-dot", true, true, home + "/pat", home + "/pat/../pat", true},
      {"PAT V50 off", true, false, home, home, false},
      {"PAT98 off", false, true, home, home, false},
      {"a folder each", true, true, home + "/PAT98", home + "/PATV50", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    // Resetting ID and deleting the settings file lets each case's Saved and ID checks stand on
    // their own.
    state.Settings.ID = 0;
    std::filesystem::remove(ProgramFolder(dir.path()).SettingsFile());
    frmConfig d(state, ui);
    d.show();
    FillCredentials(d);
    Find<QCheckBox>(d, "chkPAT0")->setChecked(c.pat98);
    Find<QCheckBox>(d, "chkPAT1")->setChecked(c.v50);
    Type(d, "txtPAT0", c.folder98);
    Type(d, "txtPAT1", c.folderV50);
    Click(d, "btnOK");
    if (c.refused) {
      const std::vector<std::string> messages = Messages();
      ASSERT_EQ(messages.size(), 1u);
      const std::string& m = messages[0];
      // rfind with a start position of 0 is a starts-with test for the message's first line.
      EXPECT_EQ(m.rfind("「PAT98形式」と「PAT V50形式」の出力フォルダが同じです: ", 0), 0u) << m;
      EXPECT_NE(m.find("形式ごとに別のフォルダを指定してください"), std::string::npos) << m;
      EXPECT_TRUE(d.isVisible());
      // The collision puts the focus on the PAT V50 box, not the PAT98 box.
      EXPECT_EQ(d.focusWidget(), Find<QLineEdit>(d, "txtPAT1"));
      EXPECT_EQ(state.Settings.ID, 0);
      EXPECT_FALSE(Saved());
    } else {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_TRUE(Saved());
    }
    d.hide();
  }
  // The message's example, from the first-run folder.
  ui.messages.clear();
  // This dialog is never shown; calling OnOK directly still records the message in full.
  frmConfig d(state, ui);
  FillCredentials(d);
  Find<QCheckBox>(d, "chkPAT0")->setChecked(true);
  Find<QCheckBox>(d, "chkPAT1")->setChecked(true);
  Type(d, "txtPAT0", home);
  Type(d, "txtPAT1", home);
  d.OnOK();
  // The suggested example is built from the shared folder with "/PAT98" and "/PATV50" appended.
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"「PAT98形式」と「PAT V50形式」の出力フォルダが同じです: " + home.toStdString() +
                                     "\n同じ名前のファイルが上書きされるため、両方を出力するときは形式ご"
                                     "とに別のフォルダを指定してください（例: " +
                                     home.toStdString() + "/PAT98 と " + home.toStdString() + "/PATV50）。"});
}

// A long PAT folder is shown whole, from its start.
TEST_F(ConfigTest, FolderBoxesShowTheirWholePath) {
  // A long path with non-ASCII characters, to test the box's width and scroll position.
  state.Settings.Output1 = "/home/keiba/ベルモラ/出力フォルダ/PAT98形式/南関東";
  frmConfig d(state, ui);
  d.show();
  QLineEdit* box = Find<QLineEdit>(d, "txtPAT0");
  // A cursor at 0 keeps the start of the path in view; the width check proves the whole text fits.
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()));
}

// Each case breaks exactly one credential. IsComplete must report false, and ＯＫ must show one
// warning, keep the dialog open and take nothing back.
TEST_F(ConfigTest, IncompleteInputKeepsTheDialogOpen) {
  struct Case {
    const char* what;
    const char* box;
    const char* text;
  };
  for (const Case& c : {Case{"the 30th of February", "txtID4", "30"}, Case{"no month", "txtID3", ""},
                        Case{"no subscriber number", "txtID0", ""}, Case{"no PIN", "txtID1", ""}}) {
    ui.messages.clear();
    frmConfig d(state, ui);
    d.show();
    FillCredentials(d);
    // Month 2 and day 3 make a valid date first, so the "30" case fails only because February has
    // no 30th.
    Type(d, "txtID3", QStringLiteral("2"));
    Type(d, "txtID4", QStringLiteral("3"));
    Type(d, c.box, QString::fromLatin1(c.text));
    EXPECT_FALSE(d.IsComplete()) << c.what;
    Click(d, "btnOK");
    EXPECT_EQ(Messages(), std::vector<std::string>{"利用に必要な情報が入力されていません"}) << c.what;
    EXPECT_TRUE(d.isVisible()) << c.what;
    EXPECT_EQ(state.Settings.ID, 0);
    d.hide();
  }
  EXPECT_FALSE(Saved());
}

// The close box reminds of missing credentials and closes all the same;
// ｷｬﾝｾﾙ and Esc close without a word.
TEST_F(ConfigTest, ClosingIncompleteWarnsOnlyByTheCloseBox) {
  // The three ways of closing that do not go through ＯＫ.
  for (const char* how : {"close box", "cancel", "escape"}) {
    ui.messages.clear();
    frmConfig d(state, ui);
    d.show();
    FillCredentials(d);
    // An empty year and month 13 make the credentials incomplete and the date impossible.
    Type(d, "txtID2", QString());
    Type(d, "txtID3", QStringLiteral("13"));
    if (std::string(how) == "close box") {
      // close() delivers a close event, the same path the window's close box takes.
      d.close();
    } else if (std::string(how) == "cancel") {
      Click(d, "btnCancel");
    } else {
      // Esc reaches QDialog's reject, not closeEvent, which is why it gives no warning.
      QTest::keyClick(&d, Qt::Key_Escape);
    }
    const std::vector<std::string> expected =
        std::string(how) == "close box" ? std::vector<std::string>{"加入者番号、暗証番号、利用者IDを入力してください"}
                                        : std::vector<std::string>{};
    EXPECT_EQ(Messages(), expected) << how;
    EXPECT_FALSE(d.isVisible()) << how;
  }
  // None of the three ways takes anything back or saves.
  EXPECT_EQ(state.Settings.ID, 0);
  EXPECT_FALSE(Saved());
}

// Each box is checked as it is left: the reason stands in red under the
// fields at once, without a message box, and goes when the value is right.
TEST_F(ConfigTest, FieldsAreCheckedAsTheyAreLeft) {
  frmConfig d(state, ui);
  d.show();
  // Tab moves the focus only in an active window; the assertion stops the case when it cannot be
  // activated.
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  FillCredentials(d);
  auto* check = Find<QLabel>(d, "lblCheck");
  struct Case {
    const char* box;
    const char* text;
    const char* reason;  // a part of it; "" when the value is taken
  } const cases[] = {
      {"txtID3", "13", "1〜12"},          {"txtID3", "2", ""},
      {"txtID4", "30", "1970年2月30日はありません"}, {"txtID4", "28", ""},
      {"txtID1", "56789", "暗証番号は"},  {"txtID1", "5678", ""},
      {"txtTimeout0", "0", "接続ﾀｲﾑｱｳﾄは"}, {"txtTimeout0", "30", ""},
  };
  for (const Case& c : cases) {
    QLineEdit* box = Find<QLineEdit>(d, c.box);
    box->setFocus();
    // Selecting all first makes the typed keys replace the box's text instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.text));
    // Leaving the box is what triggers CheckField.
    QTest::keyClick(box, Qt::Key_Tab);  // the box is left
    EXPECT_NE(QApplication::focusWidget(), box) << c.box;
    const std::string shown = check->text().toStdString();
    if (*c.reason == '\0') {
      EXPECT_EQ(shown, "") << c.box << " " << c.text;
      // The "invalid" dynamic property carries the red tint; it must be cleared once the value is
      // taken.
      EXPECT_FALSE(box->property("invalid").toBool()) << c.box << " " << c.text;
    } else {
      EXPECT_NE(shown.find(c.reason), std::string::npos) << c.box << " " << c.text << ": " << shown;
      EXPECT_TRUE(box->property("invalid").toBool()) << c.box << " " << c.text;
      // While a box is refused, its tooltip holds the same reason as the label.
      EXPECT_EQ(box->toolTip().toStdString(), shown);
    }
  }
  EXPECT_TRUE(ui.messages.empty()) << "no box while typing";
  // The birth-date tip comes back on txtID2 once the date is valid again.
  EXPECT_EQ(Find<QLineEdit>(d, "txtID2")->toolTip().toStdString(), "yyyy/mm/ddの形式") << "the tip is back";
  d.hide();
}

// Cancel with complete, valid input still takes nothing back and shows no message.
TEST_F(ConfigTest, CancelWithCompleteInputTakesNothingBack) {
  frmConfig d(state, ui);
  d.show();
  FillCredentials(d);
  Click(d, "btnCancel");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(state.Settings.ID, 0);
}

// The injected picker records what the dialog set up and then answers as a user would, so no real
// folder dialog opens.
TEST_F(ConfigTest, FolderPickerFillsTheBoxOnlyWhenAFolderWasChosen) {
  state.Settings.Output2 = "/old/v50";
  frmConfig d(state, ui);
  QString title;
  QString start;
  d.SetFolderPicker([&](clsBrowsFolder& b) {
    title = b.pDialogTitle;
    start = b.pUseInitDir;
    // Choose with an empty string reports a cancelled pick (false), leaving the box as it was.
    return b.Choose(QString());  // cancelled
  });
  Click(d, "btnREF1");
  EXPECT_EQ(Shown(d, "txtPAT1"), "/old/v50");
  EXPECT_EQ(title.toStdString(), "ﾌｫﾙﾀﾞを指定してください");
  EXPECT_EQ(start.toStdString(), "/old/v50");
  EXPECT_TRUE(ui.messages.empty());
  // A chosen folder replaces the box text.
  d.SetFolderPicker([](clsBrowsFolder& b) { return b.Choose(QStringLiteral("/new/v50")); });
  Click(d, "btnREF1");
  EXPECT_EQ(Shown(d, "txtPAT1"), "/new/v50");
}

// The picker opens in the folder the box names, or the nearest folder
// above it that is there; never at the desktop.
TEST(BrowsFolder, OpensInTheFolderTheBoxNames) {
  // clsBrowsFolder on its own: StartFolder uses pUseInitDir only when pUseDir is set, falls back
  // to the nearest existing parent, and drops a trailing separator.
  test::TempDir dir;
  const QString root = QString::fromStdString(PathToUtf8(dir.path()));
  std::filesystem::create_directories(dir.path() / "PAT98");
  clsBrowsFolder b;
  b.pUseInitDir = root + QStringLiteral("/PAT98");
  EXPECT_EQ(b.StartFolder(), QDir::homePath()) << "not told to use it";
  b.pUseDir = true;
  EXPECT_EQ(b.StartFolder(), root + QStringLiteral("/PAT98"));
  b.pUseInitDir = root + QStringLiteral("/gone/deeper");
  // Neither "gone" nor "deeper" exists, so the picker starts two levels up, at the test root.
  EXPECT_EQ(b.StartFolder(), root);
  b.pUseInitDir = root + QStringLiteral("/PAT98/");
  EXPECT_EQ(b.StartFolder(), root + QStringLiteral("/PAT98"));
  EXPECT_TRUE(b.Choose(QStringLiteral("/a/b")));
  // pDisplayName is the last part of the chosen path.
  EXPECT_EQ(b.pDisplayName(), QStringLiteral("b"));
  EXPECT_FALSE(b.Choose(QString()));
}

// An empty PAT box still turns pUseDir on, with the program's output folder as the start.
TEST_F(ConfigTest, AnEmptyFolderBoxOpensThePickerInTheOutputFolder) {
  frmConfig d(state, ui);
  QString start;
  bool useDir = false;
  d.SetFolderPicker([&](clsBrowsFolder& b) {
    start = b.pUseInitDir;
    useDir = b.pUseDir;
    return false;
  });
  Type(d, "txtPAT0", QString());
  Click(d, "btnREF0");
  EXPECT_TRUE(useDir);
  EXPECT_EQ(start.toStdString(), PathToUtf8(env.programFolder.OutputFolder()));
}

TEST_F(ConfigTest, FirstRunShowsTheDialogBeforeTheSettingsAreSaved) {
  InstallFirstRunDialog(state, ui);
  int shown = 0;
  // A zero-delay timer fires once an event loop runs, which here is the modal dialog's own loop
  // inside StartUp. It answers the dialog as a user would.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
    // No modal frmConfig means the dialog did not appear; shown then stays 0 and the count check
    // fails.
    if (!d) return;
    ++shown;
    FillCredentials(*d);
    Click(*d, "btnOK");
  });
  // Never hang the run on a dialog nobody answered.
  QTimer::singleShot(5000, [] {
    // The 5-second guard closes any modal window still open, so the run ends even if the first
    // timer found nothing.
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  // StartUp must succeed after the dialog's ＯＫ, show the dialog once, and leave the credentials in
  // the saved file.
  ASSERT_TRUE(state.StartUp());
  EXPECT_EQ(shown, 1);
  mMain reread(env, "");
  reread.LoadSettings();
  EXPECT_EQ(reread.Settings.ID, 12345678);
  EXPECT_EQ(reread.Settings.Pass, 4321);
  EXPECT_EQ(reread.Settings.Birth, DateTime::FromDate(1970, 1, 2));
}

}  // namespace
}  // namespace velmora
