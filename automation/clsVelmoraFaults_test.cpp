// A download pass when the site misbehaves, when the user cancels, and when
// a second pass is asked for while one runs: no good race file is lost, the
// requests stay for the next pass, the pass goes on with the next race.
#include <gtest/gtest.h>

#include "automation/clsVelmora.h"
#include "automation/testsupport/VelmoraSimFixture.h"

namespace velmora {
namespace {

using spat4sim::FaultKind;
using spat4sim::FaultRule;
using test::FileState;
using test::StateOf;

constexpr std::uint64_t kSeed = 21;
constexpr int kA = 1;  // the race the faults hit
constexpr int kB = 2;  // the race after it

struct VelmoraFaults : test::VelmoraSimFixture {
  std::map<std::string, FileState> before;

  static constexpr std::array<std::string_view, 3> kFiles{"出馬表.RF", "成績.SEI", "オッズ.ODD"};

  // Both races downloaded whole once: the good files a fault must not lose.
  void StartWithGoodFiles() {
    Start(kSeed);
    velmora->Session().Net().SetTimeouts(std::chrono::milliseconds(3000), std::chrono::milliseconds(1000));
    RequestBoth();
    DownloadSummary summary;
    summary = velmora->DownloadData(255);
    ASSERT_TRUE(summary.Ran());
    ASSERT_TRUE(summary.AllConverted());
    Snapshot();
    sim->ClearRequests();
  }
  void RequestBoth() {
    Request(0, kA, true, true, true);
    Request(0, kB, true, true, true);
  }
  void Snapshot() {
    for (int race : {kA, kB})
      for (std::string_view f : kFiles) before[Key(race, f)] = StateOf(RaceFile(0, race, f));
  }
  static std::string Key(int race, std::string_view file) { return std::to_string(race) + std::string(file); }
  static std::string_view FileOf(RaceFileKind kind) {
    return kind == RaceFileKind::Raceform ? kFiles[0] : kind == RaceFileKind::Seiseki ? kFiles[1] : kFiles[2];
  }
  std::int16_t Flag(int race, RaceFileKind kind) {
    const int s = Slot(race);
    return kind == RaceFileKind::Raceform  ? Meeting(0).DownloadRaceform[s]
           : kind == RaceFileKind::Seiseki ? Meeting(0).DownloadSeiseki[s]
                                           : Meeting(0).DownloadOdds[s];
  }
  bool Unchanged(int race, RaceFileKind kind) {
    return StateOf(RaceFile(0, race, FileOf(kind))) == before[Key(race, FileOf(kind))];
  }
};

FaultRule Rule(FaultKind kind, std::string handler, std::string target = {}, int delayMs = 0) {
  FaultRule rule;
  rule.kind = kind;
  rule.handler = std::move(handler);
  rule.target = std::move(target);
  // A request whose kept-alive connection closes without an answer is sent
  // once more on a new one; a page that is not to come is dropped twice.
  rule.times = kind == FaultKind::Drop ? 2 : 1;
  rule.delayMs = delayMs;
  return rule;
}

TEST_F(VelmoraFaults, APageThatDoesNotComeWholeNeverReplacesAGoodFile) {
  StartWithGoodFiles();
  const std::string trifectaA = "RACER=01&KINDINFOR=9";  // a 三連単 page after the first
  const std::string trioA = "RACER=01&KINDINFOR=8";
  struct Case {
    const char* name;
    FaultRule rule;
    RaceFileKind kind;
    FetchOutcome outcome;
    std::string_view said;  // what the summary says of it
  };
  const Case cases[] = {
      {"race card dropped", Rule(FaultKind::Drop, "WP103S", "RACER=01"), RaceFileKind::Raceform,
       FetchOutcome::NetworkFailure, "ページが届きませんでした（"},
      {"race card HTTP 500", Rule(FaultKind::ServerError, "WP103S"), RaceFileKind::Raceform, FetchOutcome::HttpStatus,
       "サーバーが HTTP 500 を返しました"},
      {"results cut short", Rule(FaultKind::Truncate, "WP105S"), RaceFileKind::Seiseki, FetchOutcome::CutShort,
       "ページが途中で切れていました"},
      {"results as the error page", Rule(FaultKind::ErrorPage, "WP105S"), RaceFileKind::Seiseki,
       FetchOutcome::ErrorPage, "サイトがエラーのページを返しました"},
      {"results empty", Rule(FaultKind::EmptyBody, "WP105S"), RaceFileKind::Seiseki, FetchOutcome::NoPage,
       "サイトからページが返りませんでした"},
      {"odds menu HTTP 500", Rule(FaultKind::ServerError, "WP109S"), RaceFileKind::Odds, FetchOutcome::HttpStatus,
       "サーバーが HTTP 500 を返しました"},
      {"単勝 page empty", Rule(FaultKind::EmptyBody, "WP110S"), RaceFileKind::Odds, FetchOutcome::NoPage,
       "サイトからページが返りませんでした"},
      {"三連単 page dropped", Rule(FaultKind::Drop, "", trifectaA), RaceFileKind::Odds, FetchOutcome::NetworkFailure,
       "ページが届きませんでした（"},
      {"三連単 page cut short", Rule(FaultKind::Truncate, "", trifectaA), RaceFileKind::Odds, FetchOutcome::CutShort,
       "ページが途中で切れていました"},
      {"三連単 page HTTP 500", Rule(FaultKind::ServerError, "", trifectaA), RaceFileKind::Odds,
       FetchOutcome::HttpStatus, "サーバーが HTTP 500 を返しました"},
      {"三連複 page as the error page", Rule(FaultKind::ErrorPage, "", trioA), RaceFileKind::Odds,
       FetchOutcome::ErrorPage, "サイトがエラーのページを返しました"},
      {"三連単 page after the time-out", Rule(FaultKind::Delay, "", trifectaA, 2500), RaceFileKind::Odds,
       FetchOutcome::NetworkFailure, "ページが届きませんでした（"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim->ClearFaults();
    sim->AddFault(c.rule);
    RequestBoth();
    DownloadSummary summary;
    summary = velmora->DownloadData(255);
    ASSERT_TRUE(summary.Ran());
    EXPECT_EQ(summary.failures.size(), 1u);
    if (summary.failures.size() != 1u) {
      Snapshot();
      continue;
    }
    const DownloadFailure& f = summary.failures[0];
    EXPECT_EQ(f.race, kA);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.result.outcome, c.outcome) << DescribeFetch(f.result);
    EXPECT_EQ(DescribeFetch(f.result).rfind(c.said, 0), 0u) << DescribeFetch(f.result);
    // Every page asked for but the failed one was answered.
    const bool answered = c.outcome == FetchOutcome::HttpStatus || c.outcome == FetchOutcome::ErrorPage;
    EXPECT_EQ(summary.pagesAnswered, summary.pagesRequested - (answered ? 0 : 1));
    // A page that did not come takes no step: the total follows, and the
    // count still ends at it.
    EXPECT_EQ(ui.progressMaximum, ui.progressCount);
    EXPECT_TRUE(Unchanged(kA, c.kind));
    EXPECT_EQ(Flag(kA, c.kind), 1);
    EXPECT_EQ(summary.converted, 5);  // the rest of race A and all of race B
    EXPECT_EQ(Flag(kB, RaceFileKind::Odds) + Flag(kB, RaceFileKind::Raceform) + Flag(kB, RaceFileKind::Seiseki), 0);
    Snapshot();
  }
  EXPECT_NE(Log().find("オッズを取得できませんでした"), std::string::npos);
  EXPECT_NE(Log().find("成績を取得できませんでした"), std::string::npos);

  // The next pass without faults takes up the requests left and leaves no page behind.
  sim->ClearFaults();
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted());
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    EXPECT_NE(e.path().extension(), ".htm") << e.path();
    EXPECT_EQ(PathToUtf8(e.path().filename()).find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(VelmoraFaults, ServiceStoppedMidPassKeepsEveryFileAndEveryRequest) {
  StartWithGoodFiles();
  RequestBoth();
  FaultRule stop;
  stop.kind = FaultKind::ServiceStopped;
  // Login (2 requests), race card and results of A, the odds menu of A and
  // its 単勝 page: the site stops on the next page.
  stop.onRequest = sim->RequestCount() + 7;
  sim->AddFault(stop);
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_EQ(summary.converted, 2);
  EXPECT_EQ(summary.failures.size(), 4u);
  for (const DownloadFailure& f : summary.failures) EXPECT_EQ(f.result.outcome, FetchOutcome::ServiceStopped);
  EXPECT_TRUE(Unchanged(kA, RaceFileKind::Odds));
  for (RaceFileKind k : {RaceFileKind::Raceform, RaceFileKind::Seiseki, RaceFileKind::Odds}) {
    EXPECT_TRUE(Unchanged(kB, k));
    EXPECT_EQ(Flag(kB, k), 1);
  }
  EXPECT_EQ(Flag(kA, RaceFileKind::Odds), 1);
  EXPECT_TRUE(std::filesystem::exists(DayFolder(data, Meeting(0).Date) / "KaisaiInfo.KAI"));
}

TEST_F(VelmoraFaults, CancelDuringTheTrifectaPagesLeavesTheOddsFileAndStopsThePass) {
  StartWithGoodFiles();
  const int n = FieldSize(0, kA);
  int singles = 0;
  for (const std::string& p : ExpectedPages(n, 255)) singles += p.find('/') == std::string::npos ? 1 : 0;
  Request(0, kA, false, false, true);
  Request(0, kB, true, false, false);
  // Cancelled once the third 三連単 page has come.
  ui.CancelAfterSteps(ui.progressSteps + singles + n + 3);
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.converted, 0);
  ASSERT_EQ(summary.failures.size(), 2u);
  EXPECT_EQ(summary.failures[0].result.outcome, FetchOutcome::Cancelled);
  EXPECT_EQ(summary.failures[1].kind, RaceFileKind::Raceform);
  EXPECT_EQ(summary.failures[1].result.outcome, FetchOutcome::Cancelled);
  const std::vector<std::string> pages = OddsPages();
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), "9/03");
  EXPECT_EQ(CountHandler("WP103S"), 0);             // race B not fetched
  EXPECT_GT(ui.progressMaximum, ui.progressCount);  // the count shows how far the pass came
  EXPECT_TRUE(Unchanged(kA, RaceFileKind::Odds));
  EXPECT_EQ(Flag(kA, RaceFileKind::Odds), 1);
  EXPECT_EQ(Flag(kB, RaceFileKind::Raceform), 1);
  EXPECT_FALSE(ui.progressShown);
  EXPECT_EQ(CountHandler("WP002S"), 1);  // logged out all the same

  // The next pass converts what the cancelled one left.
  ui.CancelAfterSteps(-1);
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted());
}

// A site that sends one byte a second: the cancel of the progress ends
// the page under way at once (not after the page's hour), and the pass
// still logs out; the next pass converts what it left.
TEST_F(VelmoraFaults, CancelEndsATricklingPageAtOnce) {
  Start(kSeed);
  Request(0, kA, false, false, true);
  sim->AddFault(*FaultRule::Parse("trickle,handler=WP110S,times=1"));
  std::chrono::steady_clock::time_point cancelled{};
  ui.onEvents = [&] {
    if (cancelled.time_since_epoch().count() != 0 || CountHandler("WP110S") == 0) return;
    cancelled = std::chrono::steady_clock::now();
    ui.CancelAfterSteps(0);
  };
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  ui.onEvents = nullptr;
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
  EXPECT_TRUE(summary.cancelled);
  ASSERT_EQ(summary.failures.size(), 1u);
  EXPECT_EQ(summary.failures[0].result.outcome, FetchOutcome::Cancelled);
  EXPECT_EQ(Flag(kA, RaceFileKind::Odds), 1);
  EXPECT_EQ(CountHandler("WP002S"), 1);  // logged out all the same

  ui.CancelAfterSteps(-1);
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted());
}

TEST_F(VelmoraFaults, ASecondPassAskedForDuringAPassIsRefused) {
  Start(kSeed);
  Request(0, kA, true, true, true);
  clsVelmora other(env, site, ProgramState{settings, table});
  const int start = sim->RequestCount();
  bool asked = false;
  bool sameObject = true;
  bool otherObject = true;
  DownloadSummary inner;
  ui.onEvents = [&] {
    // In the middle of the odds pages, as a timer tick or a second click would.
    if (asked || sim->RequestCount() < start + 10) return;
    asked = true;
    EXPECT_TRUE(clsVelmora::IsPassRunning());
    inner = velmora->DownloadData(255);
    sameObject = inner.Ran();
    otherObject = other.DownloadData(255).Ran();
  };
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  ASSERT_TRUE(asked);
  EXPECT_FALSE(sameObject);
  EXPECT_FALSE(otherObject);
  EXPECT_TRUE(inner.refused);
  EXPECT_TRUE(summary.AllConverted());
  EXPECT_EQ(CountHandler("WP001S"), 1);
  EXPECT_EQ(CountHandler("WP002S"), 1);
  EXPECT_FALSE(clsVelmora::IsPassRunning());
  EXPECT_NE(Log().find("ダウンロード中のため"), std::string::npos);
}

}  // namespace
}  // namespace velmora
