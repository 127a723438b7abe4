/*
 * Tests the PAT exporter `clsPAT` by running it against races served from memory and checking the
 * files it leaves in a temporary output folder. The groups cover byte-for-byte comparison with
 * expected files for every race and layout, properties both layouts share (sizes, a single
 * trailing carriage return, file stamps, whole replacement, refusing a folder the other layout
 * owns), runs that write less, settings, failures and meeting files. Each test builds a `PatRun`,
 * optionally edits the store's data or the folder, calls the write methods, then inspects files,
 * the returned `ExportResult`, the scripted messages and the store's load counters.
 */
#include "export/clsPAT.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "export/PatFolders.h"
#include "export/PatFormat.h"
#include "export/testsupport/GoldenFiles.h"
#include "export/testsupport/RaceCases.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const fs::path kData = fs::path(VELMORA_TEST_DATA);

// Fixture for one race: the fake store is built from the case, and `pat` reads through it into a
// fresh `PAT` folder. Members initialise in declaration order, so `pat` must stay last because it
// is built from `env` and `store`.
struct PatRun {
  explicit PatRun(const test::RaceCase& c) : store(test::BuildRace(c)) {
    // The folder must exist before `SetOutputFolder`, which the settings test shows refuses a
    // missing folder and keeps the previous one.
    fs::create_directories(out);
    EXPECT_TRUE(pat.SetOutputFolder(out));
    // Only the value 1 turns the switch on, as the settings test checks with 1, 2 and -1.
    pat.SetTreatJraCode(c.jra ? 1 : 0);
  }
  const KaisaiRecord& meeting() { return store.data().meeting; }
  std::int32_t race() { return store.data().race; }
  // The three runs of a race: written when any wrote, and the first failure.
  ExportResult WriteAll() {
    ExportResult all = pat.WritePatRaceform(meeting(), race());
    all.Add(pat.WritePatOdds(meeting(), race(), 0));
    all.Add(pat.WritePatSeiseki(meeting(), race()));
    return all;
  }
  std::string Read(std::string_view name) { return TempDir::Read(out / name); }

  TempDir tmp;
  // Fixed clock on the case date, so anything stamped with the current time is the same on every
  // run.
  ManualClock clock{test::CaseStamp(17, 30)};
  ScriptedUserInterface ui;
  Environment env{tmp.path(), clock, ui};
  // Not created by the fixture members; the constructor body creates it before handing it to
  // `pat`.
  fs::path out = tmp.path() / "PAT";
  test::FakeRaceData store;
  clsPAT pat{env, store};
};

// --- Every file of both layouts against the expected files -----------------------

struct GoldenCase {
  std::string race;
  std::int32_t format;
};

class PatGoldenTest : public testing::TestWithParam<GoldenCase> {};

// A clean run must write exactly the expected file set, report no reason and show no message.
TEST_P(PatGoldenTest, WritesTheExpectedFiles) {
  const GoldenCase& g = GetParam();
  PatRun run(test::FindCase(g.race));
  ASSERT_TRUE(run.pat.SetPatFormat(g.format));
  const ExportResult all = run.WriteAll();
  EXPECT_TRUE(all.Ok());
  EXPECT_EQ(all.reason, "");
  EXPECT_TRUE(run.ui.messages.empty());
  // The expected folder is chosen by race key and layout; a name present on only one side also
  // fails.
  test::ExpectSameFiles(run.out, kData / "pat" / g.race / (g.format == kPat98 ? "pat98" : "patv50"));
}

// Every race case crossed with both layouts: the five cases give ten instances.
std::vector<GoldenCase> GoldenCases() {
  std::vector<GoldenCase> cases;
  for (const test::RaceCase& c : test::RaceCases())
    for (std::int32_t format : {kPat98, kPatV50}) cases.push_back({c.key, format});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Races, PatGoldenTest, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& p) {
                           // Gives instance names such as `oi08_PAT98`, which gtest needs to be
                           // unique.
                           return p.param.race + (p.param.format == kPat98 ? "_PAT98" : "_PATV50");
                         });

// --- What both layouts share ---------------------------------------------------------

struct Pat98 {
  static constexpr std::int32_t kFormat = kPat98;
  // Per-layout byte counts that the size checks below add to shared constants.
  static constexpr std::size_t kZo = 685, kUo = 3828, kKs = 711;
};
struct PatV50 {
  static constexpr std::int32_t kFormat = kPatV50;
  static constexpr std::size_t kZo = 718, kUo = 3850, kKs = 848;
};

template <typename Layout>
class PatLayoutTest : public testing::Test {};
using Layouts = testing::Types<Pat98, PatV50>;
TYPED_TEST_SUITE(PatLayoutTest, Layouts);

TYPED_TEST(PatLayoutTest, FilesHaveTheirSizesAndEndWithOneCarriageReturn) {
  // The `ka12` case is used here because its odds include `馬単` and `三連複` entries, which the V50
  // check below relies on.
  PatRun run(test::FindCase("ka12"));
  run.pat.SetPatFormat(TypeParam::kFormat);
  ASSERT_TRUE(run.WriteAll().written);
  // Each expected size is a fixed sum; the loop then requires the last byte, and no other byte, to
  // be a carriage return, and no line feed anywhere.
  const std::array<std::pair<std::string, std::size_t>, 5> sizes{{{"Zo-75A.jra", 142 + TypeParam::kZo + 1},
                                                                  {"Uo-75A.jra", 142 + TypeParam::kUo + 1},
                                                                  {"De-75A.jra", 92 + 18 * 48 + 1 + 1},
                                                                  {"UT-75A.jra", 88 + 18 * 10 + 1 + 1},
                                                                  {"Ks-7725A.jra", TypeParam::kKs + 1}}};
  for (const auto& [name, size] : sizes) {
    const std::string bytes = run.Read(name);
    EXPECT_EQ(bytes.size(), size) << name;
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << name;
    EXPECT_EQ(bytes.find('\r'), bytes.size() - 1) << name;
  }
  // Only the V50 layout has the 馬単 and 三連複 files, even with their odds loaded.
  const bool v50 = TypeParam::kFormat == kPatV50;
  EXPECT_EQ(fs::exists(run.out / "So-75A.jra"), v50);
  EXPECT_EQ(fs::exists(run.out / "Yo-75A.jra"), v50);
}

// Each file takes the update stamp of the source it was built from: odds 15:12 for `Zo`, race card
// 9:05 for `De`, results 16:47 for `Ks`. These match the stamps `RaceData` sets, not the fixture
// clock.
TYPED_TEST(PatLayoutTest, FilesCarryTheStampOfTheirRaceFile) {
  PatRun run(test::FindCase("oi08"));
  run.pat.SetPatFormat(TypeParam::kFormat);
  ASSERT_TRUE(run.WriteAll().written);
  EXPECT_EQ(FileWriteTime(run.out / "Zo-3D3B.jra"), test::CaseStamp(15, 12));
  EXPECT_EQ(FileWriteTime(run.out / "De-3D3B.jra"), test::CaseStamp(9, 5));
  EXPECT_EQ(FileWriteTime(run.out / "Ks-3D7A3B.jra"), test::CaseStamp(16, 47));
}

TYPED_TEST(PatLayoutTest, AnOlderLongerFileIsReplacedWhole) {
  PatRun run(test::FindCase("oi08"));
  run.pat.SetPatFormat(TypeParam::kFormat);
  // A 20000-byte stale file is longer than any new one, so a size equal to the new length proves
  // no old tail survived.
  const std::string old(20000, 'x');
  run.tmp.Write("PAT/Uo-3D3B.jra", old);
  ASSERT_TRUE(run.pat.WritePatOdds(run.meeting(), run.race()).written);
  EXPECT_EQ(run.Read("Uo-3D3B.jra").size(), 142 + TypeParam::kUo + 1);
}

// Exported one layout after the other into one folder (whatever the
// switches say): the second refuses every run, says what to do and leaves
// the first's files as they were; the files both layouts write alike do
// not stand in its way.
TYPED_TEST(PatLayoutTest, NeverWritesOverFilesOfTheOtherLayout) {
  PatRun run(test::FindCase("oi08"));
  // The folder is first filled by the opposite layout, so the second export meets its files.
  const std::int32_t other = TypeParam::kFormat == kPat98 ? kPatV50 : kPat98;
  run.pat.SetPatFormat(other);
  ASSERT_TRUE(run.WriteAll().written);
  auto contents = [&run] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : test::FileNames(run.out)) files.emplace_back(name, run.Read(name));
    return files;
  };
  const auto before = contents();
  // Snapshot of the load counter to prove the refusal comes before any odds are read.
  const int loads = run.store.oddsLoads;

  run.pat.SetPatFormat(TypeParam::kFormat);
  const ExportResult refused = run.WriteAll();
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.outcome, ExportOutcome::LayoutClash);
  EXPECT_EQ(contents(), before);
  // Three messages, as many as the runs `WriteAll` makes, the first naming the other layout.
  ASSERT_EQ(run.ui.messages.size(), 3u);
  const std::string head = "出力フォルダには" + std::string(PatLayoutName(other)) + "のPATファイルがあります: ";
  EXPECT_EQ(run.ui.messages[0].text.rfind(head, 0), 0u) << run.ui.messages[0].text;
  EXPECT_NE(refused.reason.find("ｵﾌﾟｼｮﾝの「環境設定」で" + std::string(PatLayoutName(TypeParam::kFormat)) +
                                "の出力フォルダを別のフォルダにしてください"),
            std::string::npos)
      << refused.reason;
  EXPECT_EQ(run.store.oddsLoads, loads);  // refused before reading anything

  // Without the other layout's own files the folder is this layout's.
  for (const std::string& name : test::FileNames(run.out))
    if (PatFileLayout(name, fs::file_size(run.out / name)) == other) fs::remove(run.out / name);
  EXPECT_FALSE(test::FileNames(run.out).empty());  // De- and UT- stay
  // With the shared files still present the export succeeds and writes this layout's size.
  EXPECT_TRUE(run.WriteAll().Ok());
  EXPECT_EQ(run.Read("Zo-3D3B.jra").size(), 142 + TypeParam::kZo + 1);
}

// --- Runs that write less or nothing ---------------------------------------------------

TEST(PatRunTest, NoOddsWritesNothingAndReportsNothing) {
  PatRun run(test::FindCase("oi08"));
  // The store then reports the odds file as missing, which counts as nothing to write, not as an
  // error: no files, message or reason.
  run.store.data().hasOdds = false;
  const ExportResult none = run.pat.WritePatOdds(run.meeting(), run.race());
  EXPECT_FALSE(none.written);
  EXPECT_EQ(none.outcome, ExportOutcome::NothingToWrite);
  EXPECT_TRUE(test::FileNames(run.out).empty());
  EXPECT_TRUE(run.ui.messages.empty());
  EXPECT_EQ(none.reason, "");
}

TEST(PatRunTest, MissingRaceCardLeavesTheTitlesBlank) {
  PatRun run(test::FindCase("oi08"));
  run.store.data().hasCard = false;
  ASSERT_TRUE(run.pat.WritePatOdds(run.meeting(), run.race()).written);
  // With no card, the 56 bytes from offset 54 of `Zo` are blank, and the raceform run writes
  // nothing.
  EXPECT_EQ(run.Read("Zo-3D3B.jra").substr(54, 56), std::string(56, ' '));
  EXPECT_FALSE(run.pat.WritePatRaceform(run.meeting(), run.race()).written);
}

TEST(PatRunTest, RaceCardOfAnotherRaceWritesNoRunnersFile) {
  PatRun run(test::FindCase("oi08"));
  // The card now belongs to another race, so the runners file is skipped while the weight file is
  // still written.
  run.store.data().info.RaceNo = 10;  // the file holds race 10's card
  EXPECT_TRUE(run.pat.WritePatRaceform(run.meeting(), run.race()).written);
  EXPECT_FALSE(fs::exists(run.out / "De-3D3B.jra"));
  EXPECT_TRUE(fs::exists(run.out / "UT-3D3B.jra"));
}

TEST(PatRunTest, RaceCardWithoutBodyWeightsWritesNoWeightFile) {
  PatRun run(test::FindCase("oi08"));
  // All body weights zero is treated as no weights, so only the weight file is left out.
  run.store.data().info.Horse.Weight1.fill(0);
  EXPECT_TRUE(run.pat.WritePatRaceform(run.meeting(), run.race()).written);
  EXPECT_TRUE(fs::exists(run.out / "De-3D3B.jra"));
  EXPECT_FALSE(fs::exists(run.out / "UT-3D3B.jra"));
}

TEST(PatRunTest, StoreIsPointedAtTheDataFolder) {
  PatRun run(test::FindCase("oi08"));
  // By the time a run has loaded, the data folder set here must have reached the store through
  // `SetFolder`.
  run.pat.SetDataFolder(run.tmp.path() / "data");
  run.pat.WritePatOdds(run.meeting(), run.race());
  EXPECT_EQ(run.store.folder, run.tmp.path() / "data");
}

TEST(PatRunTest, PayoutTooWideForItsFieldIsLoggedButTheLayoutHolds) {
  PatRun run(test::FindCase("oi08"));
  // A first `単勝` payout wider than its field, in the PAT98 layout.
  run.store.data().result.Payments.Tansho[0].Money = 123456789;
  run.pat.SetPatFormat(kPat98);
  ASSERT_TRUE(run.pat.WritePatSeiseki(run.meeting(), run.race()).written);
  const std::string ks = run.Read("Ks-3D7A3B.jra");
  // The file keeps its layout length and the payout field stays 10 bytes wide, as the next line
  // checks; the full value appears only in the log.
  EXPECT_EQ(ks.size(), 711u + 1);
  EXPECT_EQ(ks.substr(90 + 280 + 5, 10), " 523456789");
  // The log shares the environment, so its file for the clock's day holds the entry; it is read as
  // CP932.
  clsLog log(run.env);
  const std::string lines = text::DecodeCp932(TempDir::Read(log.TodayFile()));
  EXPECT_NE(lines.find("WritePatSeiseki"), std::string::npos);
  EXPECT_NE(lines.find("123456789"), std::string::npos);
}

// --- Settings -------------------------------------------------------------------------------

TEST(PatSettingsTest, OutputFolderIsTakenOnlyWhenItExists) {
  TempDir tmp;
  ManualClock clock;
  ScriptedUserInterface ui;
  Environment env{tmp.path(), clock, ui};
  test::FakeRaceData store(test::BuildRace(test::RaceCases().front()));
  clsPAT pat(env, store);
  // Defaults before any setter: the `output` folder under the environment root and the V50 layout.
  EXPECT_EQ(pat.OutputFolder(), tmp.path() / "output");
  EXPECT_EQ(pat.PatFormat(), kPatV50);
  EXPECT_FALSE(pat.SetOutputFolder(tmp.path() / "missing"));
  EXPECT_EQ(pat.OutputFolder(), tmp.path() / "output");
  fs::create_directories(tmp.path() / "PAT98");
  EXPECT_TRUE(pat.SetOutputFolder(tmp.path() / "PAT98"));
  EXPECT_FALSE(pat.SetOutputFolder(tmp.path() / "missing"));
  EXPECT_EQ(pat.OutputFolder(), tmp.path() / "PAT98");

  // An unknown layout number is refused and the current layout kept.
  EXPECT_FALSE(pat.SetPatFormat(3));
  EXPECT_EQ(pat.PatFormat(), kPatV50);
  for (auto [value, on] : std::array<std::pair<int, bool>, 3>{{{1, true}, {2, false}, {-1, false}}}) {
    pat.SetTreatJraCode(value);
    EXPECT_EQ(pat.TreatJraCode(), on) << value;
  }
}

// --- Failures -----------------------------------------------------------------------------------

TEST(PatFailureTest, OutputFolderThatCannotBeMadeIsReported) {
  PatRun run(test::FindCase("oi08"));
  ASSERT_TRUE(run.pat.SetOutputFolder(run.out));
  // A plain file now sits where the output folder was, so the folder can be neither found nor
  // made.
  fs::remove_all(run.out);
  run.tmp.Write("PAT", "a file where the folder should be");
  const ExportResult refused = run.WriteAll();
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.outcome, ExportOutcome::FolderRefused);
  EXPECT_NE(refused.reason.find("出力フォルダを作成できません"), std::string::npos);
  ASSERT_EQ(run.ui.messages.size(), 3u);
  const auto& box = run.ui.messages.front();
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  // The warning box ends with the run's title, and no odds were loaded, so the folder check
  // precedes reading.
  EXPECT_TRUE(box.text.ends_with("【PATオッズの出力】")) << box.text;
  EXPECT_EQ(run.store.oddsLoads, 0);
}

TEST(PatFailureTest, FileThatCannotBeWrittenIsReportedAndTheOthersStillWritten) {
  PatRun run(test::FindCase("oi08"));
  // Only `Uo` cannot be written; the run still reports written, but with `WriteFailed` naming that
  // file and one message.
  fs::create_directories(run.out / "Uo-3D3B.jra");  // a folder in the file's place
  const ExportResult partly = run.pat.WritePatOdds(run.meeting(), run.race());
  EXPECT_TRUE(partly.written);
  EXPECT_FALSE(partly.Ok());
  EXPECT_EQ(partly.outcome, ExportOutcome::WriteFailed);
  EXPECT_NE(partly.reason.find("Uo-3D3B.jra"), std::string::npos);
  ASSERT_EQ(run.ui.messages.size(), 1u);
  // The other odds files of the run are still written.
  EXPECT_EQ(test::FileNames(run.out), (std::vector<std::string>{"So-3D3B.jra", "Yo-3D3B.jra", "Zo-3D3B.jra"}));
}

TEST(PatFailureTest, HiddenErrorsAreLoggedAndKeptButNotShown) {
  PatRun run(test::FindCase("oi08"));
  // With messages hidden, the reason is still returned (and logged) but nothing is shown.
  run.pat.SetShowErrors(false);
  fs::create_directories(run.out / "Zo-3D3B.jra");
  EXPECT_FALSE(run.pat.WritePatOdds(run.meeting(), run.race()).reason.empty());
  EXPECT_TRUE(run.ui.messages.empty());
  // The next run starts clean.
  fs::remove(run.out / "Zo-3D3B.jra");
  // The reason of the failed run does not carry over to the next one.
  const ExportResult next = run.pat.WritePatOdds(run.meeting(), run.race());
  EXPECT_TRUE(next.Ok());
  EXPECT_EQ(next.reason, "");
}

// --- Meeting information ----------------------------------------------------------------------------

std::array<KaisaiRecord, kMaxMeetings> KaisaiTable() {
  // Two meetings filled, the rest left default-constructed; the `tou` rows give runners per race 1
  // to 12.
  std::array<KaisaiRecord, kMaxMeetings> table{};
  const std::array<std::array<std::int16_t, 12>, 2> tou{
      {{8, 9, 12, 16, 11, 10, 14, 13, 12, 5, 4, 18}, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 0, 0}}};
  const std::array<std::pair<std::int32_t, std::int16_t>, 2> courseKai{{{61, 10}, {62, 12}}};
  for (std::size_t i = 0; i < 2; ++i) {
    KaisaiRecord& m = table[i];
    m.Date = test::kCaseDate;
    m.Course = courseKai[i].first;
    m.Kai = courseKai[i].second;
    m.Nichi = i == 0 ? 3 : 5;
    m.RaceNo = i == 0 ? 12 : 10;
    // `Slot` maps a race number to its array index.
    for (int r = 1; r <= 12; ++r) m.Tou[KaisaiRecord::Slot(r)] = tou[i][static_cast<std::size_t>(r - 1)];
  }
  // Scratched: race 2 horse 9, race 3 horses 5 and 6, race 4 horse 1, race 5 horses 10 and 11, race 12 horse 17.
  const std::array<std::pair<int, std::string>, 5> scratch{
      {{2, "000000001"}, {3, "000011"}, {4, "1000000000000000"}, {5, "00000000011"}, {12, "00000000000000001"}}};
  // In each string a '1' at position n-1 marks horse n.
  for (const auto& [race, s] : scratch) table[0].Scratch[KaisaiRecord::Slot(race)] = s;
  return table;
}

struct KaisaiGolden {
  std::int32_t format;
  bool jra;
};

class PatKaisaiGoldenTest : public testing::TestWithParam<KaisaiGolden> {};

TEST_P(PatKaisaiGoldenTest, WritesOneFilePerMeetingAndRemovesTheRest) {
  const KaisaiGolden& g = GetParam();
  PatRun run(test::RaceCases().front());
  run.pat.SetPatFormat(g.format);
  run.pat.SetTreatJraCode(g.jra ? 1 : 0);
  // Stale meeting files; since the comparison requires identical names, any not expected must have
  // been removed.
  for (std::string_view left : {"Uy-C.jra", "Uy-D.jra", "Uy-F.jra"}) run.tmp.Write("PAT/" + std::string(left), "old");
  const auto table = KaisaiTable();
  EXPECT_TRUE(run.pat.WritePatKaisaiInfo(table).written);
  const std::string folder = std::string(g.format == kPat98 ? "pat98" : "patv50") + (g.jra ? "-jra" : "-local");
  test::ExpectSameFiles(run.out, kData / "pat" / "kaisai" / folder);
  // The first meeting's file length differs between the layouts.
  EXPECT_EQ(run.Read("Uy-A.jra").size(), (g.format == kPat98 ? 651u : 665u) + 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PatKaisaiGoldenTest,
                         testing::Values(KaisaiGolden{kPat98, false}, KaisaiGolden{kPat98, true},
                                         KaisaiGolden{kPatV50, false}, KaisaiGolden{kPatV50, true}),
                         [](const testing::TestParamInfo<KaisaiGolden>& p) {
                           return std::string(p.param.format == kPat98 ? "PAT98" : "PATV50") +
                                  (p.param.jra ? "_jra" : "_local");
                         });

TEST(PatKaisaiTest, NoMeetingWritesNothingAndLeavesNoOldFile) {
  PatRun run(test::RaceCases().front());
  run.tmp.Write("PAT/Uy-A.jra", "old");
  // With only default-constructed records there is no meeting: nothing is written and the old
  // `Uy-A` file is removed.
  const std::array<KaisaiRecord, kMaxMeetings> empty{};
  EXPECT_FALSE(run.pat.WritePatKaisaiInfo(empty).written);
  EXPECT_TRUE(test::FileNames(run.out).empty());
}

}  // namespace
}  // namespace velmora
