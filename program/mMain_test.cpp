/*
 * Drives mMain against a temporary program folder with a fixed clock and a scripted user
 * interface. The tests check the settings file byte for byte, how it reads back, and what happens
 * to files that cannot be read. They also cover the merge of two processes' saves, the settings
 * lock, loading the meetings table from a day's meeting file or the saved page, and the sweep of
 * temporaries left by killed writes. Most tests write the settings file first and then start a
 * fresh mMain on it.
 */
#include "program/mMain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "core/AtomicFile.h"
#include "core/FolderLock.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "program/MeetingDays.h"
#include "program/SettingsFile.h"
#include "program/clsCrypt.h"

namespace velmora {
namespace {

using namespace std::string_literals;

struct MainFixture : ::testing::Test {
  test::TempDir dir;
  // The fixed time sets the name of the log file that LogText reads, log/2010/Log20100313.txt.
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  // The program folder as the settings file writes it; the default Data, Archive, Output1 and
  // Output2 start with it.
  std::string home = ProgramFolder::FolderText(dir.path());

  std::filesystem::path IniPath() const { return ProgramFolder(dir.path()).SettingsFile(); }
  std::string IniText() const { return text::DecodeCp932(test::TempDir::Read(IniPath())); }
  void WriteIni(std::string_view utf8) const { dir.Write("Spat4Velmora.INI", text::EncodeCp932(utf8)); }
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")); }
  // The value after "key=" in the settings file.
  std::string IniValue(std::string_view key) const {
    std::string t = IniText();
    // Searching from the line break keeps a longer key that merely ends in the name from matching.
    // A key on the file's very first line is not found.
    std::size_t at = t.find("\r\n" + std::string(key) + "=");
    if (at == std::string::npos) return "<missing>";
    // Skips the line break, the key and the "=". For "\r\nID=" found at 10, the value starts at
    // 15.
    at += key.size() + 3;
    // A last line without a line break runs to the end of the text.
    return t.substr(at, t.find("\r\n", at) - at);
  }
};

TEST_F(MainFixture, FirstRunWritesEveryDefault) {
  mMain m(env, "");
  int dialogs = 0;
  // The hook must be handed the very mMain that runs it.
  m.Hooks.firstRun = [&](mMain& self) {
    ++dialogs;
    EXPECT_EQ(&self, &m);
  };
  ASSERT_TRUE(m.StartUp());
  EXPECT_EQ(dialogs, 1);
  // PIN 0 is written as an empty Pass, and the empty LastDate and Birth are written as 1899/12/30.
  EXPECT_EQ(IniText(),
            "[Position]\r\nOddsLEFT=0\r\nOddsTOP=0\r\nLastDate=1899/12/30\r\n"
            "[Folder]\r\nData=" +
                home + "/data/\r\nArchive=" + home +
                "/archive\r\n"
                "[Pat]\r\nOutput1=" +
                home + "\r\nOutput2=" + home +
                "\r\nPAT1=0\r\nPAT2=0\r\n"
                "[Network]\r\nTimeOut1=15\r\nTimeOut2=30\r\nDialUp=0\r\nProxy=0\r\n"
                "[Option]\r\nOption1=1\r\nOption2=0\r\nOption3=0\r\nOption4=0\r\nOption5=0\r\nFont=1\r\n"
                "LoginWait=5000\r\nUserURL=\r\n"
                ";★注意！\r\n;ここから先は、個人情報がふくまれております\r\n"
                ";第3者の目にとまらないように、注意してください\r\n"
                ";メールなどで設定ファイルを送信する場合、ここから\r\n;先を削ってください\r\n"
                "[PrivateInfo]\r\nID=0\r\nPass=\r\nBirth=1899/12/30\r\n");
  for (const char* folder : {"Odds", "data", "archive"}) EXPECT_TRUE(std::filesystem::is_directory(dir / folder));
  // Each step logs one line: the process start, the missing ID and the folder creation.
  EXPECT_EQ(LogText(),
            "\"2010/03/13 09:30:00\",\"■ProcessStart■\",\"0\",\"システム起動\"\r\n"
            "\"2010/03/13 09:30:00\",\"システム起動\",\"0\",\"ID未設定\",\"0\"\r\n"
            "\"2010/03/13 09:30:00\",\"システム起動\",\"0\",\"フォルダ初期化\",\"0\"\r\n");
  // The defaults read back as they were written.
  mMain again(env, "");
  // The file's ID is still 0, so this load is another first run, with no hook, and it saves again.
  again.LoadSettings();
  EXPECT_EQ(again.Settings.Data, home + "/data/");
  EXPECT_TRUE(again.Settings.LastDate.IsEmpty());
  EXPECT_EQ(again.Settings.LoginWait, 5000);
}

TEST_F(MainFixture, SettingsFileIsOwnerOnly) {
  WriteIni("[PrivateInfo]\r\nID=1\r\n");
  // Opening the permissions first shows that the save sets owner-only mode rather than keeping the
  // old mode.
  std::filesystem::permissions(IniPath(), std::filesystem::perms::all);
  mMain m(env, "");
  m.Settings.ID = 12345678;
  ASSERT_TRUE(m.SaveSettings());
  struct stat st {};
  ASSERT_EQ(::stat(IniPath().c_str(), &st), 0);
  // Only the owner may read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MainFixture, SaveSettingsMatchesTheGoldenFile) {
  mMain m(env, "");
  Settings& s = m.Settings;
  s.OddsLEFT = -120;
  s.OddsTOP = 45;
  s.LastDate = DateTime::FromDate(2010, 3, 13);
  s.Data = "/home/user/競馬/data/";
  s.Archive = "/srv/archive";
  s.Output1 = "/home/user/PAT98";
  s.Output2 = "/home/user/PATV50";
  s.PAT1 = 1;
  s.TimeOut1 = 20;
  s.TimeOut2 = 60;
  s.Proxy = 1;
  s.Option2 = 1;
  s.Option4 = 1;
  s.Font = 2;
  s.LoginWait = 3000;
  s.UserUrl = "https://example.jp/~user/";
  s.ID = 1234567;
  ASSERT_TRUE(m.SaveSettings());
  // The comparison uses raw bytes, so the code page 932 encoding and the CRLF line ends are
  // checked too.
  EXPECT_EQ(test::TempDir::Read(IniPath()), test::TempDir::Read(VELMORA_TEST_DATA "/Spat4Velmora.INI"));
}

TEST_F(MainFixture, LoadSettingsReadsTheFile) {
  // Section and key names in other letter case, such as [position] and oddsleft, are still read.
  WriteIni(
      "[position]\r\noddsleft=-5\r\nLastDate=2010/03/13\r\n"
      "[Folder]\r\nArchive=/a\r\n"
      "[Option]\r\nOption1=0\r\nFont=2\r\nUserURL=http://x/\r\n"
      "[PrivateInfo]\r\nID=12345678\r\nPass=01132137\r\nBirth=1970/2/3\r\n");
  mMain m(env, "");
  int dialogs = 0;
  m.Hooks.firstRun = [&](mMain&) { ++dialogs; };
  ASSERT_TRUE(m.LoadSettings());
  const Settings& s = m.Settings;
  EXPECT_EQ(s.OddsLEFT, -5);
  EXPECT_EQ(s.LastDate, DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(s.Archive, "/a");
  EXPECT_EQ(s.Option1, 0);
  EXPECT_EQ(s.Font, 2);
  EXPECT_EQ(s.UserUrl, "http://x/");
  EXPECT_EQ(s.ID, 12345678);
  // 01132137 is 1234 scrambled with the key digits 0123.
  EXPECT_EQ(s.Pass, 1234);
  EXPECT_EQ(s.Birth, DateTime::FromDate(1970, 2, 3));
  EXPECT_EQ(s.TimeOut2, 30);  // missing keys keep their defaults
  EXPECT_EQ(s.Output1, home);
  EXPECT_EQ(m.FontSizes, (std::array<std::int16_t, 3>{7, 9, 11}));
  // Not a first run: no dialog, no save.
  EXPECT_EQ(dialogs, 0);
  // The file still holds the lowercase key, so nothing was saved.
  EXPECT_NE(IniText().find("oddsleft=-5"), std::string::npos);
}

TEST_F(MainFixture, BadDatesAndPinsReadAsNotSet) {
  // Each of these texts reads as not set, including the date the writer uses for an empty one.
  const char* dates[] = {"0", "2010/02/30", "abc", "", "1899/12/30"};
  for (const char* d : dates) {
    // 0F0F0F0F decodes to digits of 15, so the PIN reads as 0.
    WriteIni(std::string("[Position]\r\nLastDate=") + d + "\r\n[PrivateInfo]\r\nID=1\r\nBirth=" + d +
             "\r\nPass=0F0F0F0F\r\n");
    mMain m(env, "");
    m.LoadSettings();
    EXPECT_TRUE(m.Settings.LastDate.IsEmpty()) << d;
    EXPECT_TRUE(m.Settings.Birth.IsEmpty()) << d;
    EXPECT_EQ(m.Settings.Pass, 0);
  }
  // A text that decodes to more than four digits is no PIN either.
  WriteIni("[PrivateInfo]\r\nID=1\r\nPass=0102030405\r\n");
  mMain m(env, "");
  m.LoadSettings();
  EXPECT_EQ(m.Settings.Pass, 0);
}

TEST_F(MainFixture, DataFolderRuleAndSwitches) {
  struct Case {
    const char* commandLine;
    bool dataFromFile;
    bool debug;
    bool oddsTime;
  };
  const Case cases[] = {
      {"", false, false, false},
      {"/OddsTime", true, false, true},
      {"/debug", false, true, false},
      {"/debug /OddsTime", true, true, false},
      {"/OddsTime /debug", true, true, false},
      {"/ODDSTIME /Debug", false, false, false},  // letter case counts
      {"x/OddsTimex", true, false, true},         // anywhere in the text
  };
  for (const Case& c : cases) {
    // Each case starts from a file whose Data points away from the program folder.
    WriteIni("[Folder]\r\nData=/elsewhere/\r\n[PrivateInfo]\r\nID=1\r\n");
    mMain m(env, c.commandLine);
    m.StartUp();
    // Only /OddsTime, in its exact case and anywhere in the text, makes Data come from the file.
    // /debug beside it only turns OddsTimeMode off.
    EXPECT_EQ(m.Settings.Data, c.dataFromFile ? "/elsewhere/" : home + "/data/") << c.commandLine;
    EXPECT_EQ(m.DebugSwitch, c.debug) << c.commandLine;
    EXPECT_EQ(m.OddsTimeMode, c.oddsTime) << c.commandLine;
    // Without "/OddsTime" the next save puts the program's own folder back.
    ASSERT_TRUE(m.SaveSettings());
    // The save writes the Data held in memory, which is either the file's value or the program's
    // own folder.
    EXPECT_EQ(IniValue("Data"), c.dataFromFile ? "/elsewhere/" : home + "/data/");
  }
}

TEST_F(MainFixture, PinSavedTwiceGivesDifferentTextsOfTheSamePin) {
  mMain m(env, "");
  m.Settings.ID = 1;
  m.Settings.Pass = 42;
  std::set<std::string> texts;
  for (int i = 0; i < 5; ++i) {
    // Each save draws a new key, yet every text must read back as 42.
    ASSERT_TRUE(m.SaveSettings());
    texts.insert(IniValue("Pass"));
    mMain reader(env, "");
    reader.LoadSettings();
    EXPECT_EQ(reader.Settings.Pass, 42);
  }
  // Five equal texts would mean the key did not change between saves.
  EXPECT_GT(texts.size(), 1u);
}

TEST_F(MainFixture, UserAddedLinesAndLineBreaksDoNotSurviveASave) {
  // A comment line and a key that the writer does not produce.
  WriteIni("; my note\r\n[PrivateInfo]\r\nID=1\r\nExtra=1\r\n");
  mMain m(env, "");
  m.LoadSettings();
  // A value holding line breaks that would add a second ID line if written as it stands.
  m.Settings.UserUrl = "http://a/\r\n[PrivateInfo]\r\nID=2";
  ASSERT_TRUE(m.SaveSettings());
  std::string t = IniText();
  EXPECT_EQ(t.find("my note"), std::string::npos);
  EXPECT_EQ(t.find("Extra"), std::string::npos);
  // 35 is the writer's fixed line count, so the line breaks in UserUrl added no lines.
  EXPECT_EQ(text::SplitLines(t).size(), 35u);  // the file's own lines only
  mMain reader(env, "");
  reader.LoadSettings();
  // The ID comes from the file's real line, not from the text inside UserUrl.
  EXPECT_EQ(reader.Settings.ID, 1);
}

// Every text a setting can hold reads back as it was saved: the reader
// trims blanks and takes values out of their quotes, and refuses a file
// with control bytes, so the writer quotes such values and keeps control
// bytes out.
TEST_F(MainFixture, TextSettingsReadBackAsSaved) {
  // Each case gives the saved value, the value read back and the exact line the writer must
  // produce.
  const struct {
    std::string saved;
    std::string read;
    std::string line;
  } cases[] = {
      {"'x'", "'x'", "UserURL=\"'x'\""},
      {"\"x\"", "\"x\"", "UserURL=\"\"x\"\""},
      {" x\t", " x\t", "UserURL=\" x\t\""},
      {"'x\"", "'x\"", "UserURL='x\""},
      {"\"", "\"", "UserURL=\""},
      {"a\x01"
       "b\x1f",
       "a b ", "UserURL=\"a b \""},
      {"http://a/", "http://a/", "UserURL=http://a/"},
  };
  for (const auto& c : cases) {
    WriteIni("[PrivateInfo]\r\nID=1\r\n");
    mMain m(env, "");
    m.LoadSettings();
    m.Settings.UserUrl = c.saved;
    // Archive, in another section, must round trip the same way as UserUrl.
    m.Settings.Archive = c.saved;
    ASSERT_TRUE(m.SaveSettings());
    // The line must stand whole between two line breaks.
    EXPECT_NE(IniText().find("\r\n" + c.line + "\r\n"), std::string::npos) << IniText();
    mMain reader(env, "");
    ASSERT_TRUE(reader.LoadSettings()) << c.line;
    EXPECT_EQ(reader.Settings.UserUrl, c.read) << c.line;
    EXPECT_EQ(reader.Settings.Archive, c.read) << c.line;
  }
}

TEST_F(MainFixture, SaveFailureIsReportedAndLogged) {
  // A folder at the file's path makes both the read and the atomic write fail.
  std::filesystem::create_directories(IniPath());  // a folder where the file should be
  mMain m(env, "");
  // The load fails during StartUp and the later save fails as well; each one logs under its own
  // heading.
  EXPECT_FALSE(m.StartUp());
  EXPECT_FALSE(m.SaveSettings());
  EXPECT_NE(LogText().find("\"LoadSettings\""), std::string::npos);
  EXPECT_NE(LogText().find("\"SaveSettings\""), std::string::npos);
}

// A settings file that exists but cannot be taken is never replaced by the
// first-run defaults: start-up names the file and leaves it as it was.
TEST_F(MainFixture, UnreadableSettingsAreLeftUntouched) {
  // A readable file that two of the cut cases below break at different places.
  const std::string good = text::EncodeCp932(
      "[Position]\r\nOddsLEFT=1\r\n[Option]\r\nFont=2\r\n[PrivateInfo]\r\nID=12345678\r\nPass=01132137\r\n");
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case holds bytes the reader refuses: binary data, a file cut short, a full-width ID, keys
  // outside any section, bytes outside code page 932, a comment of 2u << 20 characters, and a
  // UTF-16 file of odd length.
  const Case cases[] = {
      {"binary",
       "\x7F"
       "ELF\x02\x01\x01\x00\x00\x00[PrivateInfo]\r\nID=1\r\n"},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut inside PrivateInfo", good.substr(0, good.find("ID=") + 2)},
      {"non-number ID", text::EncodeCp932("[PrivateInfo]\r\nID=１２３\r\n")},
      {"no sections", "ID=12345678\r\nPass=01132137\r\n"},
      {"not code page 932", "[PrivateInfo]\r\nID=1\r\nUserURL=\x81\x20\xA0\x85\r\n"},
      {"huge", good + ";" + std::string(2u << 20, 'x') + "\r\n"},
      {"UTF-16 cut to an odd length", "\xFF\xFE[\0P\0r\0"},
  };
  for (const Case& c : cases) {
    dir.Write("Spat4Velmora.INI", c.bytes);
    mMain m(env, "");
    int dialogs = 0;
    m.Hooks.firstRun = [&](mMain&) { ++dialogs; };
    // For an unreadable file, StartUp fails, the error names the file and no first-run hook runs.
    EXPECT_FALSE(m.StartUp()) << c.name;
    EXPECT_NE(m.SettingsError().find(IniPath().string()), std::string::npos) << c.name << ": " << m.SettingsError();
    EXPECT_EQ(dialogs, 0) << c.name;
    // A change in memory must still not be written over the unreadable file.
    m.Settings.Font = 0;
    EXPECT_FALSE(m.SaveSettings()) << c.name;
    // The file must be unchanged byte for byte.
    EXPECT_TRUE(test::TempDir::Read(IniPath()) == c.bytes) << c.name;
  }
  std::filesystem::remove(IniPath());
  // A link to an endless device: the load fails and the save leaves the link in place.
  std::filesystem::create_symlink("/dev/zero", IniPath());
  mMain m(env, "");
  EXPECT_FALSE(m.StartUp());
  EXPECT_FALSE(m.SaveSettings());
  EXPECT_TRUE(std::filesystem::is_symlink(IniPath()));
}

// What a person's editor saves reads like the program's own file.
TEST_F(MainFixture, EditorSavedSettingsAreRead) {
  std::string utf16 = "\xFF\xFE";
  // Each UTF-16 unit is written low byte first after the FF FE mark, as a little-endian editor
  // saves it.
  for (char16_t u : std::u16string(u"[Option]\r\nLoginWait=\r\nFont=\" 2\"\r\n[PrivateInfo]\r\nID=12345678\r\n")) {
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  // The second form uses lone CR line ends and ends with a 0x1A byte.
  for (const std::string& bytes : {utf16, "[Option]\rLoginWait=\rFont=\" 2\"\r[PrivateInfo]\rID=12345678\r\x1A"s}) {
    dir.Write("Spat4Velmora.INI", bytes);
    mMain m(env, "");
    ASSERT_TRUE(m.LoadSettings()) << m.SettingsError();
    EXPECT_EQ(m.Settings.ID, 12345678);
    // The quoted value " 2", with its leading blank, reads as 2.
    EXPECT_EQ(m.Settings.Font, 2);
    EXPECT_EQ(m.Settings.LoginWait, 5000);  // an empty number is the default
  }
}

// Two processes on one folder: each save writes the keys it changed over
// what the file holds now.
TEST_F(MainFixture, SavesMergeTheKeysEachProcessChanged) {
  WriteIni("[Option]\r\nFont=1\r\n[Pat]\r\nPAT1=0\r\n[PrivateInfo]\r\nID=12345678\r\n");
  // Started with /OddsTime, this process also reads Data from the file.
  mMain longRunning(env, "/OddsTime");
  ASSERT_TRUE(longRunning.LoadSettings());
  mMain dialog(env, "");
  ASSERT_TRUE(dialog.LoadSettings());
  dialog.Settings.PAT1 = 1;
  dialog.Settings.Birth = DateTime::FromDate(1970, 2, 3);
  // The first save changes PAT1 and Birth on disk.
  ASSERT_TRUE(dialog.SaveSettings());
  longRunning.Settings.LastDate = DateTime::FromDate(2010, 3, 13);
  // The second process changed only LastDate since its load, so its save keeps the other process's
  // PAT1 and Birth.
  ASSERT_TRUE(longRunning.SaveSettings());
  EXPECT_EQ(IniValue("PAT1"), "1");
  EXPECT_EQ(IniValue("Birth"), "1970/02/03");
  EXPECT_EQ(IniValue("LastDate"), "2010/03/13");
  EXPECT_EQ(IniValue("ID"), "12345678");
  // The merged file is also taken into memory.
  EXPECT_EQ(longRunning.Settings.PAT1, 1);  // the saver sees the other's change too
}

// Saving the settings is no write of the program folder: it goes on while a
// download holds the folder, and waits for another process's save.
TEST_F(MainFixture, ASaveGoesOnBesideAWriterAndWaitsForAnotherSave) {
  WriteIni("[PrivateInfo]\r\nID=12345678\r\n");
  mMain m(env, "");
  ASSERT_TRUE(m.LoadSettings());
  FolderLock download;
  std::string error;
  // With a zero wait, this only succeeds if the program folder's lock is free.
  ASSERT_TRUE(download.Acquire(env.programFolder, "download", std::chrono::milliseconds(0), error)) << error;
  m.Settings.Font = 2;
  // The save takes only the settings lock, so the download's lock does not block it.
  EXPECT_TRUE(m.SaveSettings());
  EXPECT_EQ(IniValue("Font"), "2");

  auto otherSave = std::make_unique<FolderLock>();
  // Another save holds the settings lock until the thread drops it after 200 ms.
  ASSERT_TRUE(otherSave->AcquireSettings(env.programFolder, "settings", std::chrono::milliseconds(0), error));
  std::thread finisher([&otherSave] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    otherSave.reset();
  });
  m.Settings.Font = 0;
  // This save waits for that lock, and it succeeds only because its wait outlasts the 200 ms.
  EXPECT_TRUE(m.SaveSettings());
  finisher.join();
  EXPECT_EQ(IniValue("Font"), "0");
}

TEST_F(MainFixture, StartUpLoadsTheMeetingsOfLastDate) {
  // LastDate points at the day whose files are written below.
  WriteIni("[Position]\r\nLastDate=2010/03/12\r\n[PrivateInfo]\r\nID=1\r\n");
  // KaisaiInfo.KAI of that day, one meeting of 大井 with race 1 at 15:00.
  std::string kai =
      "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=2010/03/12  09:00\r\n\r\n[KaisaiID00]\r\nDate=2010/03/12\r\n"
      "Course=61\r\nRaceNo=01\r\nKaisai=1303\r\n01R=1500,12,,0,X,2,1200,,1\r\n";
  dir.Write("data/2010/03月12日/KaisaiInfo.KAI", text::EncodeCp932(kai));
  // A race form file for race 1, so the table records its file time.
  dir.Write("data/2010/03月12日/大井01R出馬表.RF", "x");
  mMain m(env, "");
  m.StartUp();
  ASSERT_EQ(m.Meetings().Count(), 1);
  EXPECT_EQ(m.Meetings()[0].Course, 61);
  // The race field 1500 gives 15:00 on the meeting's date.
  EXPECT_EQ(m.Meetings()[0].StartTime[0], DateTime::FromCivil({2010, 3, 12, 15, 0, 0}));
  EXPECT_FALSE(m.Meetings()[0].RaceformTime[0].IsEmpty());
  // No odds file was written, so there is no odds time.
  EXPECT_TRUE(m.Meetings()[0].OddsTime[0].IsEmpty());
  // Another date without a file and no saved meeting page: an empty table.
  mMain other(env, "");
  other.StartUp();
  // Neither a meeting file nor a saved page exists for 3/13 at this point.
  other.LoadKaisaiTable(DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(other.Meetings().Count(), 0);
}

// A damaged KaisaiInfo.KAI shows no day at all: not the damaged table, and
// not the saved meeting page of another day either; it is named instead.
TEST_F(MainFixture, ADamagedMeetingFileShowsNoDayAndIsNamed) {
  WriteIni("[Position]\r\nLastDate=2010/03/12\r\n[PrivateInfo]\r\nID=1\r\n");
  const std::string good =
      "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=2010/03/12  09:00\r\n\r\n[KaisaiID00]\r\nDate=2010/03/12\r\n"
      "Course=61\r\nRaceNo=02\r\nKaisai=1303\r\n01R=1500,12,,0,X,2,1200,,1\r\n02R=1530,12,,0,Y,2,1400,,1\r\n";
  const std::string cut = good.substr(0, good.find("02R=") + 10);  // race 2 cut in half
  dir.Write("data/2010/03月12日/KaisaiInfo.KAI", text::EncodeCp932(cut));
  // A saved meeting page for 3/13, which must not stand in for the damaged 3/12.
  dir.Write(std::filesystem::relative(env.programFolder.SavedPages() / "spat4_kaisai.htm", dir.path()).string(),
            text::EncodeCp932("<th height=\"25\">2010年3月13日 現在の 開催要領</th>"
                              "<th colspan=\"7\" bgcolor=\"#90e5ff\">大井競馬 第13回 第4日</th>"
                              "<form method=\"post\" name=\"action\" action=\"/keiba/pc\"><table>"
                              "<tr><td>1R</td><td>15:00</td><td>A</td><td></td><td>発売中</td></tr></table></form>"));
  mMain m(env, "");
  m.StartUp();
  EXPECT_EQ(m.Meetings().Count(), 0);
  // LastDate stays on the damaged day and does not take the page's date.
  EXPECT_EQ(m.Settings.LastDate, DateTime::FromDate(2010, 3, 12));
  const std::string file = PathToUtf8(dir / "data/2010/03月12日/KaisaiInfo.KAI");
  EXPECT_EQ(m.MeetingFileError(),
            "開催情報ファイルが壊れています: " + file + " 行 11: 02R: レースの欄が 9 個ではありません");
  // The damage is logged with the file and its line.
  EXPECT_NE(LogText().find(file + " 行 11"), std::string::npos);

  // The calendar's reader and its double-click say the same and change nothing.
  std::string damage;
  // The calendar's readers report the same text for the damaged day.
  EXPECT_FALSE(ReadMeetingDay(env, dir / "data", DateTime::FromDate(2010, 3, 12), &damage));
  EXPECT_EQ(damage, m.MeetingFileError());
  std::vector<std::string> damaged;
  EXPECT_FALSE(MeetingDayReaderOf(m, &damaged)(DateTime::FromDate(2010, 3, 12)));
  EXPECT_EQ(damaged, std::vector<std::string>{m.MeetingFileError()});
  damage.clear();
  // There is no file for 3/13, so the saved page fills the table and the error is cleared.
  m.LoadKaisaiTable(DateTime::FromDate(2010, 3, 13));  // from the saved page: that day is shown
  ASSERT_EQ(m.Meetings().Count(), 1);
  EXPECT_EQ(m.MeetingFileError(), "");
  // Loading the damaged day fails and leaves the 3/13 table shown.
  EXPECT_FALSE(LoadMeetingDay(m, DateTime::FromDate(2010, 3, 12), &damage));
  EXPECT_EQ(m.Meetings()[0].Date, DateTime::FromDate(2010, 3, 13));
  EXPECT_NE(damage.find(file + " 行 11"), std::string::npos);

  // Repaired, the day is read again.
  dir.Write("data/2010/03月12日/KaisaiInfo.KAI", text::EncodeCp932(good));
  m.LoadKaisaiTable(DateTime::FromDate(2010, 3, 12));
  ASSERT_EQ(m.Meetings().Count(), 1);
  // The repaired file has two races, so RaceNo is 2.
  EXPECT_EQ(m.Meetings()[0].RaceNo, 2);
  EXPECT_EQ(m.MeetingFileError(), "");
  EXPECT_TRUE(LoadMeetingDay(m, DateTime::FromDate(2010, 3, 12)));
  // No message went to the user at any point in the test.
  EXPECT_TRUE(ui.messages.empty());
}

// A write killed before its end (an archive, a race file, the settings)
// leaves its temporary file; the next start removes it, in every folder the
// program writes to, and keeps the user's own files and a live process's.
TEST_F(MainFixture, StartUpRemovesWhatKilledWritesLeftBehind) {
  // The pid of a child that has already ended names the leftovers of a process that no longer
  // runs.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string ended = std::to_string(child);
  // The test's own pid names the temporary of a write still under way.
  const std::string live = std::to_string(::getpid());
  WriteIni("[Pat]\r\nOutput1=" + home + "/pat98\r\n[PrivateInfo]\r\nID=12345678\r\n");
  // One leftover in each folder the program writes to, including the pat98 output folder set in
  // Output1.
  const std::vector<std::string> leftovers = {
      "archive/2010/spat4_20100313.lzh.tmp" + ended + "-7",
      "Spat4Velmora.INI.tmp" + ended + "-Qw3rTy7uI9oP",
      "data/schedule2010.txt.tmp" + ended + "-0",
      "data/2010/03月13日/大井05R出馬表.RF.tmp" + ended + "-Ab12",
      "data/2010/03月13日/KaisaiInfo.KAI.tmp" + ended + "-1",
      "pat98/Zo-1.tmp" + ended + "-x",
      "log/2010/Log20100313.txt.tmp" + ended + "-2",
  };
  // These are kept: a finished file, a live process's temporary and a file whose name merely
  // contains .tmp.
  const std::vector<std::string> kept = {
      "data/2010/03月13日/大井05R出馬表.RF",
      "data/2010/03月13日/大井05R出馬表.RF.tmp" + live + "-Cd34",  // a write under way
      "archive/2010/notes.tmp.txt",
  };
  for (const std::string& f : leftovers) dir.Write(f, std::string(10000, 'x'));
  for (const std::string& f : kept) dir.Write(f, "keep");
  // A start-up that only reads keeps them; the next one removes them.
  ASSERT_TRUE(mMain(env, "").StartUp(mMain::Leftovers::Keep));
  for (const std::string& f : leftovers) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  mMain m(env, "");
  // The next start-up, which writes, removes them all.
  ASSERT_TRUE(m.StartUp());
  for (const std::string& f : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  for (const std::string& f : kept) EXPECT_EQ(test::TempDir::Read(dir / f), "keep") << f;
}

TEST(CommandLineText, JoinsTheArguments) {
  const char* argv[] = {"velmora", "/OddsTime", "x"};
  EXPECT_EQ(CommandLineText(3, argv), "/OddsTime x");
  // With argc 1 the array holds only the program name, so the text is empty.
  EXPECT_EQ(CommandLineText(1, argv), "");
}

}  // namespace
}  // namespace velmora
