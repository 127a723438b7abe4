/*
 * Tests OfferFreshStart with a manual clock fixed at 2010/03/13 09:30:05, which makes the kept
 * name predictable, and a scripted interface whose answers are set in advance. A readable or
 * missing file asks nothing. Four kinds of unreadable file each get a question naming the file,
 * the reason and the kept name; No leaves the folder untouched, and Yes moves the bytes along with
 * their mode. A fresh start then runs as a first run, and a second file set aside in the same
 * second gets "-2".
 */
#include "program/SettingsFreshStart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "program/mMain.h"

namespace velmora {
namespace {

struct FreshStart : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 5})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  std::filesystem::path ini = ProgramFolder(dir.path()).SettingsFile();
  // The suffix is the clock's time in the yyyymmdd-hhnnss form that KeptSettingsPath uses.
  std::filesystem::path kept = dir / "Spat4Velmora.INI.unreadable-20100313-093005";

  // The names are sorted, so two listings of an unchanged folder compare equal whatever order the
  // directory returns.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FreshStart, AReadableOrMissingFileAsksNothing) {
  // No file exists yet, and a missing file counts as Readable.
  EXPECT_EQ(OfferFreshStart(env), SettingsStart::Readable);
  // A file holding just [PrivateInfo] and an eight-digit ID passes every check of the reader.
  dir.Write("Spat4Velmora.INI", "[PrivateInfo]\r\nID=12345678\r\n");
  EXPECT_EQ(OfferFreshStart(env), SettingsStart::Readable);
  EXPECT_TRUE(ui.messages.empty());
}

// Every kind of unreadable file: the question names the file, the reason and
// the name it would be kept under; No leaves the folder exactly as it was,
// Yes keeps the bytes under that name and clears the way for a first run.
TEST_F(FreshStart, TheUserChoosesBetweenKeepingACopyAndQuitting) {
  static const char kBinary[] =
      "\x7F"
      "ELF\x02\x01\x00[PrivateInfo]\r\nID=1\r\n";
  const std::string good = "[Option]\r\nFont=2\r\n[PrivateInfo]\r\nID=12345678\r\nPass=01132137\r\n";
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"binary", std::string(kBinary, sizeof kBinary - 1), "バイナリ"},
      {"cut short", good.substr(0, good.find("ID=") + 2), "途中で切れた"},
      {"too large", good + ";" + std::string(2u << 20, 'x') + "\r\n", ""},
      {"not Shift_JIS", "[PrivateInfo]\r\nID=1\r\nUserURL=\x81\x20\xA0\x85\r\n", "Shift_JIS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("Spat4Velmora.INI", c.bytes);
    ::chmod(ini.c_str(), 0600);
    const auto before = Entries();

    ui.messages.clear();
    ui.SetNextAnswer(MessageAnswer::No);
    EXPECT_EQ(OfferFreshStart(env), SettingsStart::Quit);
    ASSERT_EQ(ui.messages.size(), 1u);
    const ScriptedUserInterface::Message& asked = ui.messages[0];
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_NE(asked.text.find(ini.string() + " を読み込めません: "), std::string::npos) << asked.text;
    EXPECT_NE(asked.text.find(c.reason), std::string::npos) << asked.text;
    EXPECT_NE(asked.text.find("Spat4Velmora.INI.unreadable-20100313-093005 として同じフォルダに残し"),
              std::string::npos)
        << asked.text;
    EXPECT_NE(asked.text.find("「いいえ」: 何も変更せずに終了します"), std::string::npos) << asked.text;
    EXPECT_TRUE(test::TempDir::Read(ini) == c.bytes);
    EXPECT_EQ(Entries(), before) << "quitting makes nothing, not even the log";

    ui.SetNextAnswer(MessageAnswer::Yes);
    EXPECT_EQ(OfferFreshStart(env), SettingsStart::Fresh);
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_TRUE(test::TempDir::Read(kept) == c.bytes);
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "it holds personal data";
    // Removing the kept file frees its name, so the next case's Yes uses it again instead of a
    // "-2" name.
    std::filesystem::remove(kept);
  }
}

// Started afresh: the first run's dialog and the defaults, saved; a second
// unreadable file in the same second is kept beside the first.
TEST_F(FreshStart, StartUpAfterwardsIsAFirstRun) {
  // Two control bytes make the file binary to the reader.
  dir.Write("Spat4Velmora.INI", "\x01\x02");
  ui.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_EQ(OfferFreshStart(env), SettingsStart::Fresh);
  mMain m(env, "");
  int dialogs = 0;
  // The hook counts how often StartUp shows the first-run dialog.
  m.Hooks.firstRun = [&](mMain&) { ++dialogs; };
  EXPECT_TRUE(m.StartUp());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(m.Settings.Font, 1);
  EXPECT_TRUE(std::filesystem::exists(ini));
  // The log for the clock's day holds the kept file name, which OfferFreshStart wrote after the
  // rename.
  EXPECT_NE(text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")).find(kept.filename().string()),
            std::string::npos);

  dir.Write("Spat4Velmora.INI", "\x03\x04");
  ui.SetNextAnswer(MessageAnswer::Yes);
  ASSERT_EQ(OfferFreshStart(env), SettingsStart::Fresh);
  // The first kept file stays as it was because FreeName gives the second file the "-2" name.
  EXPECT_EQ(test::TempDir::Read(kept), "\x01\x02");
  EXPECT_EQ(test::TempDir::Read(kept.string() + "-2"), "\x03\x04");
}

}  // namespace
}  // namespace velmora
