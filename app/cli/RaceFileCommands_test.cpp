// convert and show on a day folder filled from the simulated site.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>

#include "app/cli/CliRun.h"
#include "core/AtomicFile.h"
#include "core/FolderLock.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "core/testsupport/TempDir.h"
#include "export/PatFolders.h"
#include "program/MeetingDownload.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora::cli {
namespace {

struct RaceFileCommands : ::testing::Test {
  test::TempDir home;
  // The clock starts late on the race day; the results test below moves it before a race's final
  // time and back again.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{home.path(), *clock, ui};
  spat4sim::SimTestSite sim;
  KaisaiRecord meeting;

  void SetUp() override {
    // The simulated site serves the race day that the clock is on.
    ASSERT_TRUE(sim.Start(5, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    mMain m(env, "");
    m.StartUp();
    m.Settings.ID = 12345678;
    m.Settings.Birth = DateTime::FromDate(1970, 1, 1);
    // The saved ID and birth date are what later sessions log in with.
    m.SaveSettings();
    clsSPAT4 session(env, sim.site);
    // Meeting information is downloaded first, because every command here reads the meeting file.
    ASSERT_TRUE(DownloadMeetings(m, session));
    meeting = m.Meetings()[0];
    // Race 1's pages, kept after conversion, then the race files removed:
    // what is left is what convert works on.
    ASSERT_TRUE(session.Login());
    session.SetLeftHtml(1);
    session.SetHideDownload(true);
    session.SetPagePause(std::chrono::milliseconds(0));
    // Each fetch must report a conversion, which proves race 1's pages were saved and readable.
    ASSERT_EQ(DescribeFetch(session.FetchRaceform(meeting, 1)), "変換しました");
    ASSERT_EQ(DescribeFetch(session.FetchSeiseki(meeting, 1)), "変換しました");
    ASSERT_EQ(DescribeFetch(session.FetchOdds(meeting, 1)), "変換しました");
    // The walk is recursive because race files sit in dated day folders under data.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home / "data")) {
      auto ext = e.path().extension().string();
      if (ext == ".RF" || ext == ".ODD" || ext == ".SEI") std::filesystem::remove(e.path());
    }
  }

  // Output and error are merged into one string, so tests search a single text whichever stream a
  // message went to.
  int Cli(std::vector<std::string> args, std::string& out) {
    // The pointers stay valid through the call, because args is not changed after they are taken.
    std::vector<const char*> argv{"velmora-cli", "--home", home.path().c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o;
    std::ostringstream e;
    int status = cli::Run(static_cast<int>(argv.size()), argv.data(), o, e);
    out = o.str() + e.str();
    return status;
  }
};

TEST_F(RaceFileCommands, ConvertWritesWhatThePagesHoldAndShowPrintsIt) {
  std::string out;
  // Only the saved pages are left, so convert must rebuild all three race files from them.
  ASSERT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
  EXPECT_NE(out.find("01R 出馬表: 書き込みました"), std::string::npos) << out;
  EXPECT_NE(out.find("01R 成績: 書き込みました"), std::string::npos) << out;
  EXPECT_NE(out.find("01R オッズ: 書き込みました"), std::string::npos) << out;
  EXPECT_NE(out.find("レースファイル 3 件を書き込みました。失敗 0 件"), std::string::npos) << out;

  ASSERT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "1"}, out), 0) << out;
  // The simulated race model tells which horse won, so the show output can be checked against it.
  auto model = spat4sim::SimRaceModel::At(sim.server->Day(), 0, 1);
  ASSERT_TRUE(model);
  const spat4sim::SimResult result = model->Result();
  ASSERT_FALSE(result.rows.empty());
  // The first result row is the winner.
  const int winner = result.rows[0].number;
  EXPECT_NE(out.find("出馬表 読込済, オッズ 読込済, 成績 読込済"), std::string::npos) << out;
  EXPECT_NE(out.find(text::Narrow(model->Race().Runner(winner)->name)), std::string::npos) << out;
  EXPECT_NE(out.find("馬連"), std::string::npos);
  EXPECT_NE(out.find("払戻金"), std::string::npos);
  EXPECT_NE(out.find("シェア"), std::string::npos) << out;
  EXPECT_NE(out.find("①"), std::string::npos) << out;  // the favourite's popularity
  // Odds have one decimal: two decimals in a row mean two columns ran together.
  EXPECT_FALSE(std::regex_search(out, std::regex("[0-9]\\.[0-9][0-9]"))) << out;

  // --converted switches the show output to its converted-odds layout.
  ASSERT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "1", "--converted"}, out), 0) << out;
  EXPECT_NE(out.find("単勝(馬)"), std::string::npos) << out;
}

TEST_F(RaceFileCommands, ExportWritesBothLayoutsAndCsv) {
  std::string out;
  ASSERT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
  // The count covers only files in the folder itself whose names start with the prefix (rfind at
  // position 0).
  auto count = [](const std::filesystem::path& folder, std::string_view prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      n += e.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  };
  // --kaisai-info also exports the meeting file; the Ks- file counted next comes from it.
  ASSERT_EQ(Cli({"export", "--format", "pat98", "--date", "2024-05-20", "--meeting", "0", "--race", "1", "--out",
                 (home / "pat98").string(), "--kaisai-info"},
                out),
            0)
      << out;
  EXPECT_NE(out.find("01R: 出馬表 オッズ 成績"), std::string::npos) << out;
  EXPECT_EQ(count(home / "pat98", "Zo-"), 1);
  EXPECT_EQ(count(home / "pat98", "Ks-"), 1);
  EXPECT_EQ(count(home / "pat98", "So-"), 0);  // PAT98 has no three-horse odds
  EXPECT_GE(count(home / "pat98", "Uy-"), 1);
  // Without --meeting, the default meeting is used.
  ASSERT_EQ(
      Cli({"export", "--format", "patv50", "--date", "2024-05-20", "--race", "1", "--out", (home / "v50").string()},
          out),
      0)
      << out;
  EXPECT_EQ(count(home / "v50", "So-"), 1);
  EXPECT_EQ(count(home / "v50", "Yo-"), 1);
  ASSERT_EQ(
      Cli({"export", "--format", "csv", "--date", "2024-05-20", "--race", "1", "--out", (home / "csv").string()}, out),
      0)
      << out;
  EXPECT_EQ(count(home / "csv", "2024年05月20日"), 1);  // the name the odds browser proposes
  // An unknown format is a usage error (exit 2).
  EXPECT_EQ(Cli({"export", "--format", "pat97"}, out), 2);
  EXPECT_EQ(
      Cli({"export", "--format", "csv", "--date", "2024-05-20", "--race", "2", "--out", (home / "csv").string()}, out),
      1);  // no odds for race 2
}

TEST_F(RaceFileCommands, NothingToConvertOrShowIsAnError) {
  std::string out;
  // Only race 1's pages were kept, so race 2 has nothing to convert.
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-20", "--race", "2"}, out), 1);
  EXPECT_NE(out.find("変換できる保存ページがありません"), std::string::npos) << out;
  EXPECT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "2"}, out), 1);
  // A day with no meeting information fails, and the message says to download it first.
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-21"}, out), 1);
  EXPECT_NE(out.find("開催情報がありません。先に開催情報をダウンロードしてください。"), std::string::npos) << out;
  // An unknown --kind and a repeated --race are both usage errors.
  EXPECT_EQ(Cli({"convert", "--kind", "everything"}, out), 2);
  EXPECT_EQ(Cli({"convert", "--race", "1", "--race", "2"}, out), 2);
  EXPECT_NE(out.find("--race が2回指定されています。"), std::string::npos) << out;
  // A day without meeting information is not shown as another day's table.
  ASSERT_EQ(Cli({"meetings", "--date", "2024-05-20"}, out), 0) << out;
  EXPECT_NE(out.find("2024年05月20日"), std::string::npos) << out;
  // The day with no meeting information must fail, and must not show the 20th's table in its
  // place.
  EXPECT_EQ(Cli({"meetings", "--date", "2024-05-21"}, out), 1);
  EXPECT_NE(out.find("2024年05月21日: 開催情報がありません"), std::string::npos) << out;
  EXPECT_EQ(out.find("2024年05月20日"), std::string::npos) << out;
  // A race number that cannot be selected is a usage error, as in convert.
  EXPECT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "13"}, out), 2);
}

// A results page saved before the race was final is reported as such, not
// as a failure to look up in the log.
TEST_F(RaceFileCommands, ConvertTellsAResultsPageIsNotFinalYet) {
  auto model = spat4sim::SimRaceModel::At(sim.server->Day(), 0, 2);
  ASSERT_TRUE(model);
  // A session set up by hand reaches race 2 without the saved settings' folder options.
  clsSPAT4 session(env, sim.site);
  session.SetMemberID(12345678);
  session.SetMemberBirthday(DateTime::FromDate(1970, 1, 1));
  session.SetFolder(home / "data");
  session.SetHideDownload(true);
  session.SetPagePause(std::chrono::milliseconds(0));
  ASSERT_TRUE(session.Login());
  // With the clock five minutes before the final time, the results page is saved but not
  // converted.
  clock->Set(model->FinalTime().AddMinutes(-5));
  EXPECT_EQ(DescribeFetch(session.FetchSeiseki(meeting, 2)), "変換しませんでした: 成績が確定していません");
  // The clock goes back to late evening so later steps see final results.
  clock->Set(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));

  std::string out;
  // A page that is not final yet does not make convert fail: the exit code is 0.
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "2", "--kind", "results"}, out), 0);
  EXPECT_NE(out.find("02R 成績: 成績が確定していません (保存した成績のページはレースの確定前に取得したものです)\n"),
            std::string::npos)
      << out;
  // The not-final page is counted on its own, with zero failures.
  EXPECT_NE(out.find("レースファイル 0 件を書き込みました。成績の確定前 1 件、失敗 0 件\n"), std::string::npos) << out;
  EXPECT_NE(out.find("レースの確定後にもう一度ダウンロードしてください (velmora-cli download --kinds results)"),
            std::string::npos)
      << out;
  // No failure line is printed for it.
  EXPECT_EQ(out.find("失敗:"), std::string::npos) << out;

  // Beside a race that converts and one whose page is broken, it is counted
  // apart from both.
  const std::filesystem::path day = DayFolder(home / "data", meeting.Date);
  const std::string course = clsHorseRace().GetCourse(meeting.Course);
  // A bare "<HTML>" page for race 3 cannot be converted, so it counts as a failure.
  ASSERT_TRUE(WriteFileAtomic(day / PathFromUtf8(RaceFileName(course, 3, "成績.htm")), std::string("<HTML>")));
  // One real failure makes the run exit 1, while race 1 still converts and race 2 is still counted
  // as not final.
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--kind", "results"}, out), 1);
  EXPECT_NE(out.find("01R 成績: 書き込みました"), std::string::npos) << out;
  EXPECT_NE(out.find("03R 成績: 変換しませんでした: "), std::string::npos) << out;
  EXPECT_NE(out.find("レースファイル 1 件を書き込みました。成績の確定前 1 件、失敗 1 件\n"), std::string::npos) << out;
}

// One writer per program folder: while another process writes, a writing
// command names it and stops without writing; a reading one runs.
TEST_F(RaceFileCommands, AWriterWaitsThenStopsWhileTheFolderIsHeld) {
  std::string out, error;
  FolderLock other;
  // This process takes the lock itself under the name "download" without waiting, so the holder's
  // PID is this test's own.
  ASSERT_TRUE(other.Acquire(ProgramFolder(home.path()), "download", std::chrono::milliseconds(0), error)) << error;
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 1);
  // The refusal names the holder by PID and command.
  EXPECT_NE(out.find("PID " + std::to_string(::getpid()) + ", download"), std::string::npos) << out;
  // No .RF file may appear, which proves nothing was written while the lock was held.
  for (const auto& e : std::filesystem::recursive_directory_iterator(home / "data"))
    EXPECT_NE(e.path().extension(), ".RF") << e.path();
  // show only reads, so it does not wait for the lock. It exits 1 only because SetUp removed the
  // race files, and no PID is mentioned.
  EXPECT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "1"}, out), 1);  // no race files: read, not refused
  EXPECT_EQ(out.find("PID"), std::string::npos) << out;
  // Once the lock is released, the same convert succeeds.
  other.Release();
  EXPECT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
}

// Both PAT layouts switched on with the first-run folders (the program
// folder twice): a layout is never exported into the other's folder, which
// says what to do and writes nothing; a folder of its own is taken.
TEST_F(RaceFileCommands, ExportKeepsThePatLayoutsInFoldersOfTheirOwn) {
  std::string out;
  ASSERT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
  {
    mMain m(env, "");
    m.StartUp();
    m.Settings.PAT1 = m.Settings.PAT2 = 1;
    // On first run both output folders are the same, which sets up the clash.
    ASSERT_EQ(m.Settings.Output1, m.Settings.Output2);
    ASSERT_TRUE(m.SaveSettings());
  }
  // .jra files are counted anywhere under home, so a write into any folder would be seen.
  auto patFiles = [this] {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path()))
      n += e.path().extension() == ".jra" ? 1 : 0;
    return n;
  };
  const std::string root = ProgramFolder::FolderText(home.path());
  // Each case resolves to the program folder: the default settings, the root with a trailing
  // slash, and root/data/.. .
  const std::vector<std::string> refused[] = {
      {"--format", "pat98"},
      {"--format", "patv50", "--kaisai-info"},
      {"--format", "pat98", "--out", root + "/"},
      {"--format", "patv50", "--out", root + "/data/.."},
  };
  for (const auto& args : refused) {
    std::vector<std::string> all{"export", "--date", "2024-05-20", "--race", "1"};
    all.insert(all.end(), args.begin(), args.end());
    // Each case must fail with the clash message, which says how to pick folders, and must write
    // no PAT file.
    EXPECT_EQ(Cli(all, out), 1) << args[1];
    EXPECT_NE(out.find("velmora-cli: " + PatFolderClashText(root) +
                       "\n(設定ファイルの [Pat] Output1 / Output2 か、--out DIR で指定します)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(patFiles(), 0) << args[1];
  }
  // A subfolder of its own is accepted.
  EXPECT_EQ(Cli({"export", "--format", "pat98", "--date", "2024-05-20", "--race", "1", "--out", root + "/PAT98"}, out),
            0)
      << out;
  EXPECT_GT(patFiles(), 0);
}

// Both layouts exported with the first-run settings (the program folder for
// each, both switched off): whichever comes second refuses to write over the
// first's files, says what to do and leaves them as they were.
TEST_F(RaceFileCommands, ExportNeverWritesOneLayoutOverTheOthersFiles) {
  std::string out;
  ASSERT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
  const std::string root = ProgramFolder::FolderText(home.path());
  // The files are keyed by name with their contents, so the comparison later catches any change in
  // bytes, not just in names.
  auto patFiles = [this] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
      if (e.path().extension() == ".jra") files[PathToUtf8(e.path().filename())] = test::TempDir::Read(e.path());
    return files;
  };
  // Both orders are tried, so each layout is checked against the other's files.
  const std::pair<std::string, std::string> orders[] = {{"pat98", "patv50"}, {"patv50", "pat98"}};
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(first + " then " + second);
    // The previous round's files are removed so each order starts from an empty folder.
    for (const auto& [name, bytes] : patFiles()) std::filesystem::remove(home / name);
    ASSERT_EQ(Cli({"export", "--format", first, "--date", "2024-05-20", "--race", "1"}, out), 0) << out;
    const auto written = patFiles();
    ASSERT_FALSE(written.empty());
    // The second layout is refused both with and without --kaisai-info.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--kaisai-info"}}) {
      std::vector<std::string> args{"export", "--format", second, "--date", "2024-05-20", "--race", "1"};
      args.insert(args.end(), extra.begin(), extra.end());
      EXPECT_EQ(Cli(args, out), 1) << out;
      // The message names the layout whose files are already there.
      const std::string firstName = first == "pat98" ? "PAT98形式" : "PAT V50形式";
      EXPECT_NE(out.find("velmora-cli: 出力フォルダには" + firstName + "のPATファイルがあります: " + root + "（"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("のファイルが不要なら、削除してから出力してください。\n(設定ファイルの [Pat] Output1 / "
                         "Output2 か、--out DIR で指定します)\n"),
                std::string::npos)
          << out;
      // The first layout's files must be exactly as written.
      EXPECT_EQ(patFiles(), written);
    }
  }
}

// A damaged race file is named with its line, not shown and not exported.
TEST_F(RaceFileCommands, DamagedRaceFilesAreNamedAndNotExported) {
  std::string out;
  ASSERT_EQ(Cli({"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"}, out), 0) << out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(home / "data")) {
    if (e.path().extension() != ".ODD") continue;
    const std::string bytes = test::TempDir::Read(e.path());
    // Each odds file is cut in half to damage it.
    ASSERT_TRUE(WriteFileAtomic(e.path(), bytes.substr(0, bytes.size() / 2)));
  }
  EXPECT_EQ(Cli({"show", "--date", "2024-05-20", "--race", "1"}, out), 1);
  EXPECT_NE(out.find("オッズ: ファイルが壊れています"), std::string::npos) << out;
  // The damaged file is named with a line number.
  EXPECT_NE(out.find("01Rオッズ.ODD 行 "), std::string::npos) << out;
  // Export refuses the damaged file rather than writing from it.
  EXPECT_EQ(
      Cli({"export", "--format", "pat98", "--date", "2024-05-20", "--race", "1", "--out", (home / "pat").string()},
          out),
      1);
  EXPECT_NE(out.find("オッズ.ODD"), std::string::npos) << out;
  EXPECT_NE(out.find("もう一度ダウンロード"), std::string::npos) << out;  // and what to do
}

// A damaged KaisaiInfo.KAI (the one the download wrote, then garbled, cut,
// with two lines swapped or a line doubled) is named with its line by every
// command that reads it; they fail and write nothing. Repaired, they run.
TEST_F(RaceFileCommands, ADamagedMeetingFileIsNamedByEveryCommandThatReadsIt) {
  std::string out;
  {
    mMain m(env, "");  // `meetings` without a date shows the last date's table
    m.StartUp();
    // The saved LastDate gives the dateless meetings command its day.
    m.Settings.LastDate = DateTime::FromDate(2024, 5, 20);
    ASSERT_TRUE(m.SaveSettings());
  }
  const std::filesystem::path file = home / "data/2024/05月20日/KaisaiInfo.KAI";
  const std::string intact = test::TempDir::Read(file);
  ASSERT_FALSE(intact.empty());
  // The offsets of the 03R, 04R and 05R lines mark where each damage is made.
  const std::size_t race3 = intact.find("03R=");
  const std::size_t race4 = intact.find("04R=");
  const std::size_t race5 = intact.find("05R=");
  ASSERT_NE(race5, std::string::npos);
  const std::pair<const char*, std::string> damages[] = {
      {"garbled", intact.substr(0, race4 + 6) + "\xFF" + intact.substr(race4 + 7)},
      {"cut in half", intact.substr(0, intact.size() / 2)},
      {"two lines swapped", intact.substr(0, race3) + intact.substr(race4, race5 - race4) +
                                intact.substr(race3, race4 - race3) + intact.substr(race5)},
      {"a line doubled", intact.substr(0, race5) + intact.substr(race4)},
  };
  // Convert comes first in the list; the comment on its line explains why.
  const std::vector<std::vector<std::string>> commands = {
      {"meetings"},
      {"meetings", "--date", "2024-05-20"},
      {"convert", "--date", "2024-05-20", "--meeting", "0", "--race", "1"},  // first: the others read its files
      {"show", "--date", "2024-05-20", "--race", "1"},
      {"export", "--format", "csv", "--date", "2024-05-20", "--race", "1", "--out", (home / "csv").string()},
      {"export", "--format", "pat98", "--date", "2024-05-20", "--kaisai-info", "--out", (home / "pat").string()},
      {"calendar", "--year", "2024"},
  };
  for (const auto& [damage, bytes] : damages) {
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
    for (const auto& args : commands) {
      // Every command must fail and name the file with a line number, for every kind of damage.
      EXPECT_EQ(Cli(args, out), 1) << damage << ": " << args[0] << "\n" << out;
      EXPECT_NE(out.find("開催情報ファイルが壊れています: " + PathToUtf8(file) + " 行 "), std::string::npos)
          << damage << ": " << args[0] << "\n"
          << out;
    }
    EXPECT_EQ(test::TempDir::Read(file), bytes) << damage;  // left as it was, for a look
  }
  // No export folder may exist, so a failed export did not even create its output folder.
  EXPECT_FALSE(std::filesystem::exists(home / "csv"));
  EXPECT_FALSE(std::filesystem::exists(home / "pat"));
  ASSERT_TRUE(WriteFileAtomic(file, intact));
  // With the intact file back, every command succeeds.
  for (const auto& args : commands) EXPECT_EQ(Cli(args, out), 0) << args[0] << "\n" << out;
}

// A settings file that cannot be read stops every command and stays as it is.
TEST_F(RaceFileCommands, AnUnreadableSettingsFileStopsEveryCommand) {
  const std::filesystem::path ini = ProgramFolder(home.path()).SettingsFile();
  // Keeping only the first 200 bytes makes the settings file unreadable.
  const std::string cut = test::TempDir::Read(ini).substr(0, 200);
  home.Write("Spat4Velmora.INI", cut);
  std::string out;
  for (std::vector<std::string> args : {std::vector<std::string>{"show", "--race", "1"},
                                        {"settings", "--id", "1"},
                                        {"meetings"},
                                        {"convert", "--date", "2024-05-20"}}) {
    // Even the settings command fails instead of rewriting the file, and the message names the
    // settings file.
    EXPECT_EQ(Cli(args, out), 1) << args[0];
    EXPECT_NE(out.find(ini.string()), std::string::npos) << out;
    // The cut file is left exactly as it was.
    EXPECT_EQ(test::TempDir::Read(ini), cut) << args[0];
  }
}

}  // namespace
}  // namespace velmora::cli
