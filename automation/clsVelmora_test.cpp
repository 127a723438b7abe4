// Download passes against the simulated site, the PAT export driver and the
// day archive.
#include "automation/clsVelmora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "automation/testsupport/VelmoraSimFixture.h"
#include "racefiles/OddsPools.h"
#include "racefiles/RaceDataStore.h"
#include "spat4/OddsPages.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimRaceModel.h"

namespace velmora {
namespace {

using test::VelmoraSimFixture;

constexpr std::uint64_t kSeed = 21;

using VelmoraPass = VelmoraSimFixture;

TEST_F(VelmoraPass, AMeetingDownloadedWholeAsTheSiteShowedIt) {
  Start(kSeed);
  const int races = Meeting(0).RaceNo;
  ASSERT_GE(races, 8);
  for (int r = 1; r <= races; ++r) Request(0, r, true, true, true);
  const int steps = velmora->CountDownloadSteps(255);

  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted()) << summary.failures.size() << " failures";
  EXPECT_EQ(summary.requested, 3 * races);
  EXPECT_EQ(summary.converted, 3 * races);
  EXPECT_EQ(summary.pagesAnswered, summary.pagesRequested);

  // One login, every page of every race, one logout; the progress shown and closed.
  EXPECT_EQ(CountHandler("WP001S"), 1);
  EXPECT_EQ(CountHandler("WP103S"), races);
  EXPECT_EQ(CountHandler("WP105S"), races);
  EXPECT_EQ(CountHandler("WP109S"), races);
  std::vector<std::string> expected;
  for (int r = 1; r <= races; ++r) {
    const auto pages = ExpectedPages(FieldSize(0, r), 255);
    expected.insert(expected.end(), pages.begin(), pages.end());
  }
  EXPECT_EQ(OddsPages(), expected);
  // The progress starts from the meeting page's 16 runners a race and
  // follows each race card's field: at every page the total is the pages of
  // the races done and of the running one, as their fields have them, and
  // of the races to come, as the meeting page has them; the last page
  // brings the count to the total.
  ASSERT_FALSE(ui.progressMaximums.empty());
  EXPECT_EQ(ui.progressMaximums.front(), steps);
  int real = 0;
  for (int r = 1; r <= races; ++r) real += 2 + static_cast<int>(ExpectedPages(FieldSize(0, r), 255).size());
  EXPECT_EQ(ui.progressMaximum, real);
  EXPECT_EQ(ui.progressCount, real);
  EXPECT_EQ(summary.pagesAnswered, real);
  ASSERT_EQ(ui.progressLabels.size(), ui.progressAtLabels.size());
  int race = 0;
  for (std::size_t k = 1; k < ui.progressLabels.size(); ++k) {
    const std::string& label = ui.progressLabels[k];
    race += label.find("出馬表.htm") != std::string::npos ? 1 : 0;
    if (label.find("成績.htm") == std::string::npos) continue;  // the page after the race card
    int total = 0;
    for (int r = 1; r <= races; ++r) {
      total += 2 + static_cast<int>(ExpectedPages(r <= race ? FieldSize(0, r) : 16, 255).size());
    }
    EXPECT_EQ(ui.progressAtLabels[k].second, total) << label;
    EXPECT_LT(ui.progressAtLabels[k].first, ui.progressAtLabels[k].second) << label;
  }
  EXPECT_EQ(race, races);
  ASSERT_FALSE(ui.progressLabels.empty());
  EXPECT_EQ(ui.progressLabels.front(), site.SiteUrl());
  EXPECT_FALSE(ui.progressShown);
  EXPECT_TRUE(ui.messages.empty());

  RaceDataStore store(env);
  store.SetFolder(data);
  for (int r = 1; r <= races; ++r) {
    SCOPED_TRACE("race " + std::to_string(r));
    const int s = Slot(r);
    const KaisaiRecord& m = Meeting(0);
    EXPECT_EQ(m.DownloadRaceform[s] + m.DownloadSeiseki[s] + m.DownloadOdds[s], 0);
    EXPECT_EQ(m.Tou[s], FieldSize(0, r));
    EXPECT_GT(m.OddsTime[s].Serial(), 0.0);  // file times refreshed
    EXPECT_GT(m.RaceformTime[s].Serial(), 0.0);
    EXPECT_GT(m.SeisekiTime[s].Serial(), 0.0);
    auto model = spat4sim::SimRaceModel::At(sim->Day(), 0, r);
    ASSERT_TRUE(model);
    const spat4sim::SimOdds shown = model->FinalOdds();
    ASSERT_TRUE(store.LoadOdds(m, r, 0));
    const int n = FieldSize(0, r);
    for (int a = 1; a <= n; ++a) {
      EXPECT_EQ(store.Odds().TanFukuWaku.Tansho[static_cast<std::size_t>(a - 1)], shown.Win(a));
      const int b = a % n + 1;
      const int c = b % n + 1;
      EXPECT_EQ(store.Odds().Sanrentan.Odds[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)]
                                           [static_cast<std::size_t>(c - 1)],
                shown.Trifecta(a, b, c));
    }
  }
  EXPECT_TRUE(std::filesystem::exists(DayFolder(data, Meeting(0).Date) / "KaisaiInfo.KAI"));
  // Timeline copies were asked for and nothing of a page is left.
  bool timeline = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    EXPECT_NE(e.path().extension(), ".htm") << e.path();
    timeline = timeline || e.path().filename() == "timeline.idx";
  }
  EXPECT_TRUE(timeline);
}

TEST_F(VelmoraPass, OneRequestedRaceCardFetchesOnlyThatPage) {
  Start(kSeed);
  Request(0, 3, true, false, false);
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_EQ(CountHandler("WP103S"), 1);
  EXPECT_EQ(CountHandler("WP105S") + CountHandler("WP109S") + CountHandler("WP110S"), 0);
  EXPECT_EQ(summary.pagesRequested, 1);
  EXPECT_EQ(summary.converted, 1);
  EXPECT_TRUE(std::filesystem::exists(RaceFile(0, 3, "出馬表.RF")));
  EXPECT_TRUE(std::filesystem::exists(DayFolder(data, Meeting(0).Date) / "KaisaiInfo.KAI"));
  EXPECT_GT(Meeting(0).RaceformTime[Slot(3)].Serial(), 0.0);
}

// The meeting page knows no field sizes (every race says 16 until its race
// card or odds are read), and a record may say 0: the first-horse pages are
// asked for the field the 単勝 page shows, and the odds are converted.
TEST_F(VelmoraPass, FirstHorsePagesFollowTheFieldTheSiteShows) {
  Start(kSeed);
  int race = 0;
  for (int r = 1; r <= Meeting(0).RaceNo && race == 0; ++r) race = FieldSize(0, r) < 16 ? r : 0;
  ASSERT_GT(race, 0) << "no race below 16 runners";
  const int n = FieldSize(0, race);
  for (std::int16_t recorded : {std::int16_t{16}, std::int16_t{0}}) {
    SCOPED_TRACE("record says " + std::to_string(recorded));
    sim->ClearRequests();
    table.SetFieldSize(0, race, recorded);
    Request(0, race, false, false, true);
    DownloadSummary summary;
    summary = velmora->DownloadData(255);
    ASSERT_TRUE(summary.Ran());
    EXPECT_EQ(OddsPages(), ExpectedPages(n, 255));
    EXPECT_TRUE(summary.AllConverted());
    // The progress counts the recorded field until the 単勝 page tells the
    // real one, before the next page.
    const int pages = static_cast<int>(ExpectedPages(n, 255).size());
    EXPECT_EQ(ui.progressMaximums, (std::vector<int>{CountOddsPages(255, recorded), pages}));
    ASSERT_GE(ui.progressAtLabels.size(), 3u);
    EXPECT_EQ(ui.progressAtLabels[2], std::make_pair(1, pages));  // [1/n] at the page after 単勝
    EXPECT_EQ(ui.progressCount, pages);
    ui.progressMaximums.clear();
    ui.progressAtLabels.clear();
    ui.progressLabels.clear();
    EXPECT_EQ(Meeting(0).Tou[Slot(race)], n);
    EXPECT_EQ(Meeting(0).DownloadOdds[Slot(race)], 0);
  }
}

// Which odds pages a field of n runners gets: the record's field size
// decides when the 単勝 page is not asked for (it is the one that tells).
TEST_F(VelmoraPass, OddsPagesByFieldSizeAndMask) {
  // A day with an 8-runner race, so that the site serves that field for real.
  int seed = 0;
  int eightRace = 0;
  for (int s = 1; s < 200 && seed == 0; ++s) {
    const auto day = spat4sim::SimDay::Generate(static_cast<std::uint64_t>(s), DateTime::FromDate(kYear, 5, 20));
    for (const spat4sim::SimRace& r : day.Meetings()[0].races) {
      if (r.FieldSize() == 8) {
        seed = s;
        eightRace = r.number;
        break;
      }
    }
  }
  ASSERT_GT(seed, 0);
  Start(static_cast<std::uint64_t>(seed));
  struct Case {
    int tou;  // the record's field size
    int mask;
  };
  constexpr int kNoTansho = 255 & ~1;
  for (const Case c : {Case{8, 255}, Case{3, kNoTansho}, Case{2, kNoTansho}, Case{8, 1 | 64}}) {
    SCOPED_TRACE("Tou " + std::to_string(c.tou) + " mask " + std::to_string(c.mask));
    sim->ClearRequests();
    table.SetFieldSize(0, eightRace, static_cast<std::int16_t>(c.tou));
    Request(0, eightRace, false, false, true);
    velmora->DownloadData(c.mask);
    EXPECT_EQ(OddsPages(), ExpectedPages(c.tou, c.mask));
  }
}

TEST_F(VelmoraPass, NoOddsPageWithoutMaskOrWithoutAFieldSize) {
  Start(kSeed);
  // Mask 0: only the menu, and the old pages are gone; the conversion of
  // nothing fails and the request stays.
  const std::filesystem::path stale = RaceFile(0, 2, "馬連.htm");
  std::filesystem::create_directories(stale.parent_path());
  { std::ofstream(stale) << "old"; }
  Request(0, 2, false, false, true);
  DownloadSummary summary;
  summary = velmora->DownloadData(0);
  ASSERT_TRUE(summary.Ran());
  EXPECT_EQ(CountHandler("WP109S"), 1);
  EXPECT_TRUE(OddsPages().empty());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_EQ(Meeting(0).DownloadOdds[Slot(2)], 1);
  ASSERT_EQ(summary.failures.size(), 1u);
  EXPECT_EQ(summary.failures[0].result.outcome, FetchOutcome::NotConverted);
  EXPECT_EQ(summary.failures[0].result.conversion.refusal, ConversionRefusal::NoPage);
  EXPECT_NE(Log().find("オッズを取得できませんでした"), std::string::npos);

  // Field size 0 with only 三連単 asked for: no page tells the field, so no
  // first-horse page is fetched.
  sim->ClearRequests();
  table.SetFieldSize(0, 2, 0);
  summary = velmora->DownloadData(64);
  ASSERT_TRUE(summary.Ran());
  EXPECT_EQ(CountHandler("WP109S"), 1);
  EXPECT_TRUE(OddsPages().empty());
  EXPECT_EQ(Meeting(0).DownloadOdds[Slot(2)], 1);
}

TEST_F(VelmoraPass, CountDownloadStepsFollowsTheRequestsAndTheMask) {
  Settings s;
  std::vector<KaisaiRecord> t(3);
  ScriptedUserInterface quiet;
  ManualClock c;
  Environment e{dir.path(), c, quiet};
  t[0].Date = DateTime::FromDate(kYear, 5, 20);
  t[0].RaceNo = 10;
  t[0].Tou[0] = 16;
  t[0].DownloadOdds[0] = 1;      // 5 single pages + 2 x 16
  t[0].DownloadRaceform[1] = 1;  // 1
  t[0].DownloadSeiseki[1] = 1;   // 1
  t[0].Tou[2] = 10;
  t[0].DownloadOdds[2] = 1;   // 5 + 2 x 10
  t[0].DownloadOdds[11] = 1;  // beyond RaceNo: not counted
  t[2].RaceNo = 12;           // no date: not counted
  t[2].DownloadRaceform[0] = 1;
  MeetingTable meetings;
  meetings.Replace(t);
  clsVelmora v(e, site, ProgramState{s, meetings});
  EXPECT_EQ(v.CountDownloadSteps(255), 37 + 2 + 25);
  EXPECT_EQ(v.CountDownloadSteps(1 | 64), 17 + 2 + 11);
  EXPECT_EQ(v.CountDownloadSteps(0), 2);
}

TEST_F(VelmoraPass, AFailedLoginStillRefreshesTheFileTimes) {
  Start(kSeed);
  Request(0, 1, true, false, false);
  settings.ID = 11111111;
  // No such file: refreshed to 0.
  table.SetRaceFileTimes(0, 1, DateTime::FromDate(2001, 1, 1), Meeting(0).RaceformTime[0], Meeting(0).SeisekiTime[0]);
  for (int hide : {0, 1}) {
    SCOPED_TRACE("HideDownload " + std::to_string(hide));
    ui.messages.clear();
    velmora->SetHideDownload(hide);
    DownloadSummary summary;
    summary = velmora->DownloadData(255);
    EXPECT_FALSE(summary.Ran());
    EXPECT_FALSE(summary.loggedIn);
    EXPECT_EQ(CountHandler("WP103S"), 0);
    EXPECT_TRUE(Meeting(0).OddsTime[0].IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(DayFolder(data, Meeting(0).Date) / "KaisaiInfo.KAI"));
    if (hide == 1) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.rfind("SPAT4のログインに失敗しました。\n", 0), 0u) << ui.messages[0].text;
      EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    }
    table.SetRaceFileTimes(0, 1, DateTime::FromDate(2001, 1, 1), Meeting(0).RaceformTime[0], Meeting(0).SeisekiTime[0]);
  }
}

// A pass that cannot log in says what happened and what to do: a site that
// cannot be reached is named so, with the client's reason, not as a login
// the site refused.
TEST_F(VelmoraPass, AFailedLoginSaysWhatHappenedAndWhatToDo) {
  Start(kSeed);
  Request(0, 1, true, false, false);
  const struct {
    const char* what;
    std::function<void()> make;
    std::string head;
    std::string todo;
  } cases[] = {
      {"login refused", [this] { settings.ID = 11111111; }, "SPAT4のログインに失敗しました。\n",
       "ｵﾌﾟｼｮﾝの「環境設定」で加入者番号と利用者ID（生年月日）を確認してください。"},
      {"service stopped",
       [this] {
         settings.ID = 12345678;
         sim->SetServiceStopped(true);
       },
       "SPAT4サービスが停止しているか、開催時間外のためダウンロードできませんでした。\n",
       "サービス時間内にもう一度ダウンロードしてください。"},
      {"site not reached", [this] { sim->Stop(); }, "SPAT4のサイトに接続できませんでした（the site is unreachable (",
       "）。\nネットワークの接続とProxyの設定を確認して、もう一度ダウンロードしてください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    ui.messages.clear();
    DownloadSummary summary;
    summary = velmora->DownloadData(255);
    EXPECT_FALSE(summary.Ran());
    EXPECT_FALSE(summary.loggedIn);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& text = ui.messages[0].text;
    EXPECT_EQ(text.rfind(c.head, 0), 0u) << text;
    EXPECT_NE(text.find(c.todo), std::string::npos) << text;
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    EXPECT_NE(Log().find(line), std::string::npos) << text;
  }
  EXPECT_EQ(ui.messages[0].text.find("ログイン"), std::string::npos) << "an unreachable site is no failed login";
}

TEST_F(VelmoraPass, HiddenPassShowsNothingAndSeesNoCancel) {
  Start(kSeed);
  Request(0, 1, true, true, true);
  velmora->SetHideDownload(1);
  ui.CancelAfterSteps(0);
  DownloadSummary summary;
  summary = velmora->DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted());
  EXPECT_GT(summary.pagesAnswered, 20);
  EXPECT_EQ(summary.pagesAnswered, summary.pagesRequested);
  EXPECT_EQ(ui.progressMaximum, 0);
  EXPECT_TRUE(ui.progressLabels.empty());
  EXPECT_EQ(ui.progressSteps, 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_GT(ui.eventPumps, 0);  // window events still run
}

// A download limited to some bet types (the download selection window's
// default ticks give 31) fetches no three-horse page and keeps the 三連複
// and 三連単 odds of the download before, with the time they were fetched.
TEST_F(VelmoraPass, ALimitedDownloadKeepsThePoolsItDidNotFetch) {
  Start(kSeed);
  const int race = 3;
  const int n = FieldSize(0, race);
  Request(0, race, false, false, true);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  auto second = [this] { return DateTime::FromCivil(clock->Now().ToCivil()); };  // pool times go to the second
  // The pools of the full download are as old as its file's Update stamp (23:00).
  const DateTime full = DateTime::FromCivil({kYear, 5, 20, 23, 0, 0});
  clock->AdvanceSeconds(600);
  sim->ClearRequests();
  Request(0, race, false, false, true);
  DownloadSummary summary;
  summary = velmora->DownloadData(31);
  ASSERT_TRUE(summary.Ran());
  EXPECT_TRUE(summary.AllConverted());
  EXPECT_EQ(OddsPages(), ExpectedPages(n, 31));  // no first-horse page

  RaceDataStore store(env);
  store.SetFolder(data);
  ASSERT_TRUE(store.LoadOdds(Meeting(0), race));
  const RaceOdds& o = store.Odds();
  EXPECT_TRUE(o.Sanrenpuku.OK);
  EXPECT_TRUE(o.Sanrentan.OK);
  const spat4sim::SimOdds shown = spat4sim::SimRaceModel::At(sim->Day(), 0, race)->FinalOdds();
  for (int a = 1; a <= n; ++a) {
    const int b = a % n + 1;
    const int c = b % n + 1;
    EXPECT_EQ(o.Sanrentan.Odds[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)]
                              [static_cast<std::size_t>(c - 1)],
              shown.Trifecta(a, b, c));
  }
  ASSERT_TRUE(store.PoolTimes());
  const OddsPoolTimes& times = *store.PoolTimes();
  EXPECT_EQ(times[OddsPool::Tan], second());
  EXPECT_EQ(times[OddsPool::Sanrenpuku], full);
  EXPECT_EQ(times[OddsPool::Sanrentan], full);
  // The timeline copy of the limited download holds them too.
  const std::string snapshot = test::TempDir::Read(RaceFile(0, race, "02オッズ.ODD"));
  EXPECT_EQ(snapshot.rfind(test::TempDir::Read(RaceFile(0, race, "オッズ.ODD")), 0), 0u);
  EXPECT_NE(snapshot.find("#ODDS09=" + std::to_string(n)), std::string::npos);
}

// --- PAT export -------------------------------------------------------------------

struct VelmoraPat : VelmoraSimFixture {
  std::filesystem::path pat98 = dir / "pat98";
  std::filesystem::path patv50 = dir / "patv50";

  void SetUp() override {
    std::filesystem::create_directories(pat98);
    std::filesystem::create_directories(patv50);
    settings.Output1 = PathToUtf8(pat98);
    settings.Output2 = PathToUtf8(patv50);
    settings.PAT1 = 1;
    settings.PAT2 = 1;
  }
  static std::vector<std::string> Prefixes(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(PathToUtf8(e.path().filename()).substr(0, 3));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(VelmoraPat, Option2WritesEveryRaceInBothLayoutsAfterItsDownload) {
  Start(kSeed);
  settings.Option2 = 1;
  Request(0, 1, true, true, true);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_EQ(Prefixes(pat98), (std::vector<std::string>{"De-", "Ks-", "UT-", "Uo-", "Zo-"}));
  EXPECT_EQ(Prefixes(patv50), (std::vector<std::string>{"De-", "Ks-", "So-", "UT-", "Uo-", "Yo-", "Zo-"}));

  // A race that asked for nothing still goes through the export: with data
  // it is written again, without data nothing appears.
  std::filesystem::remove_all(pat98);
  std::filesystem::create_directories(pat98);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_EQ(Prefixes(pat98).size(), 5u);
  EXPECT_EQ(CountHandler("WP103S"), 1);
}

TEST_F(VelmoraPat, ExportFollowsTheSwitchesAndSkipsAMissingFolder) {
  Start(kSeed);
  Request(0, 2, true, true, true);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_TRUE(Prefixes(pat98).empty());  // Option2 off: nothing written by the pass

  // The PAT V50 folder is gone: that layout is skipped, not written into
  // the exporter's default folder.
  settings.Output2 = PathToUtf8(dir / "unplugged");
  settings.PAT1 = 0;
  EXPECT_FALSE(velmora->OutputPatFile(0, 2).written);
  EXPECT_TRUE(Prefixes(pat98).empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "output"));
  EXPECT_FALSE(std::filesystem::exists(dir / "unplugged"));

  settings.PAT1 = 1;
  EXPECT_TRUE(velmora->OutputPatFile(0, 2).written);
  EXPECT_EQ(Prefixes(pat98).size(), 5u);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(velmora->OutputPatFile(0, 5).written);  // no race files: nothing
  EXPECT_FALSE(velmora->OutputPatFile(3, 1).written);
  EXPECT_FALSE(velmora->OutputPatFile(0, 13).written);
}

TEST_F(VelmoraPat, LoadRaceDataTakesTheFieldSizeOfTheRaceCard) {
  Start(kSeed);
  int race = 0;
  for (int r = 1; r <= Meeting(0).RaceNo && race == 0; ++r) race = FieldSize(0, r) < 16 ? r : 0;
  ASSERT_GT(race, 0);
  Request(0, race, true, false, false);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  table.SetFieldSize(0, race, 16);
  velmora->OutputPatFile(0, race);
  EXPECT_EQ(Meeting(0).Tou[Slot(race)], FieldSize(0, race));
  EXPECT_EQ(velmora->RaceCard().Tou, FieldSize(0, race));
  EXPECT_FALSE(velmora->TanFukuWaku().TanshoOK);  // no odds file
  EXPECT_TRUE(velmora->Results().Date.IsEmpty());
}

TEST_F(VelmoraPat, AllRacesAndTheMeetingInformation) {
  Start(kSeed);
  for (int r = 1; r <= 3; ++r) Request(0, r, false, false, true);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  settings.PAT1 = 0;
  EXPECT_EQ(velmora->OutputPatAllData(), 3);
  EXPECT_EQ(Prefixes(patv50), (std::vector<std::string>{"So-", "So-", "So-", "Uo-", "Uo-", "Uo-", "Yo-", "Yo-", "Yo-",
                                                        "Zo-", "Zo-", "Zo-"}));
  settings.PAT1 = 1;
  EXPECT_TRUE(velmora->OutputPatKaisaiInfo().written);
  EXPECT_TRUE(std::filesystem::exists(pat98 / "Uy-A.jra"));
  EXPECT_TRUE(std::filesystem::exists(patv50 / "Uy-A.jra"));
}

// Both layouts switched on with one folder (the first-run folders, written
// two ways): nothing of either layout is written, and the user is told once
// per pass, every time outside one; a hidden pass only logs it.
TEST_F(VelmoraPat, TheLayoutsAreNeverWrittenIntoOneFolder) {
  Start(kSeed);
  settings.Output1 = PathToUtf8(dir.path());
  settings.Output2 = PathToUtf8(dir.path()) + "/./";
  settings.Option2 = 1;
  for (int r = 1; r <= 2; ++r) Request(0, r, true, false, true);
  auto patFiles = [this] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.path().extension() == ".jra" ? 1 : 0;
    return n;
  };
  auto clashMessages = [this] {
    return std::count_if(ui.messages.begin(), ui.messages.end(), [](const ScriptedUserInterface::Message& m) {
      return m.text.find("PAT98形式とPAT V50形式の出力フォルダが同じです") != std::string::npos &&
             m.icon == MessageIcon::Warning;
    });
  };
  const std::string logFile = PathToUtf8(clsLog(env).TodayFile());
  auto logged = [&] {
    const std::string log = text::DecodeCp932(test::TempDir::Read(PathFromUtf8(logFile)));
    std::size_t n = 0;
    for (std::size_t at = log.find("出力フォルダが同じです"); at != std::string::npos;
         at = log.find("出力フォルダが同じです", at + 1))
      ++n;
    return n;
  };

  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_EQ(Meeting(0).DownloadOdds[Slot(2)], 0) << "the download itself went on";
  EXPECT_EQ(patFiles(), 0);
  EXPECT_EQ(clashMessages(), 1);
  EXPECT_EQ(logged(), 1u);

  EXPECT_FALSE(velmora->OutputPatFile(0, 1).written);
  EXPECT_FALSE(velmora->OutputPatKaisaiInfo().written);
  EXPECT_EQ(clashMessages(), 3);
  EXPECT_EQ(velmora->OutputPatAllData(), 0);
  EXPECT_EQ(clashMessages(), 3) << "the caller of the export of every race says it";
  EXPECT_EQ(logged(), 4u);
  EXPECT_EQ(patFiles(), 0);

  velmora->SetHideDownload(1);
  Request(0, 3, true, false, false);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_EQ(clashMessages(), 3);
  EXPECT_EQ(logged(), 5u);

  // One layout switched off: the other writes into the shared folder.
  settings.PAT2 = 0;
  EXPECT_TRUE(velmora->OutputPatFile(0, 1).written);
  EXPECT_GT(patFiles(), 0);
}

// A layout's folder that holds files of the other layout (exported there
// by hand, say) is skipped whatever the switches say, and told once per
// pass and once per export of every race; the other layout is written.
TEST_F(VelmoraPat, ALayoutIsNeverWrittenOverTheOtherLayoutsFiles) {
  Start(kSeed);
  for (int r = 1; r <= 2; ++r) Request(0, r, true, false, true);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  ASSERT_TRUE(velmora->OutputPatFile(0, 1).written);
  for (const auto& e : std::filesystem::directory_iterator(patv50))  // PAT V50 files where PAT98 goes
    std::filesystem::copy_file(e.path(), pat98 / e.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  std::map<std::string, test::FileState> kept;
  for (const auto& e : std::filesystem::directory_iterator(pat98))
    kept[PathToUtf8(e.path().filename())] = test::StateOf(e.path());
  auto told = [this] {
    return std::count_if(ui.messages.begin(), ui.messages.end(), [](const ScriptedUserInterface::Message& m) {
      return m.text.rfind("出力フォルダにはPAT V50形式のPATファイルがあります: ", 0) == 0 &&
             m.icon == MessageIcon::Warning;
    });
  };
  auto unchanged = [&] {
    std::map<std::string, test::FileState> now;
    for (const auto& e : std::filesystem::directory_iterator(pat98))
      now[PathToUtf8(e.path().filename())] = test::StateOf(e.path());
    return now == kept;
  };
  ui.messages.clear();
  settings.Option2 = 1;
  for (int r = 1; r <= 2; ++r) Request(0, r, false, false, true);
  std::filesystem::remove_all(patv50);
  std::filesystem::create_directories(patv50);
  ASSERT_TRUE(velmora->DownloadData(255).Ran());
  EXPECT_EQ(told(), 1);
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(Prefixes(patv50).size(), 12u) << "PAT V50 is written: two races of six files (no results)";

  EXPECT_EQ(velmora->OutputPatAllData(), 2);  // the PAT V50 files
  EXPECT_EQ(told(), 2);
  EXPECT_TRUE(velmora->OutputPatFile(0, 1).written);
  EXPECT_TRUE(velmora->OutputPatKaisaiInfo().written);
  EXPECT_EQ(told(), 4);
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(std::filesystem::exists(pat98 / "Uy-A.jra"));
  EXPECT_NE(Log().find("出力フォルダにはPAT V50形式のPATファイルがあります"), std::string::npos);
}

// --- Day archive ------------------------------------------------------------------

TEST(VelmoraArchive, ArchivesTheFirstMeetingsDayInItsYearsFolder) {
  test::TempDir dir;
  ManualClock clock(DateTime::FromCivil({2024, 1, 2, 9, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  SiteConfig site;
  Settings settings;
  settings.Data = PathToUtf8(dir / "data");
  settings.Archive = PathToUtf8(dir / "arc");
  MeetingTable table;
  clsVelmora v(env, site, ProgramState{settings, table});

  EXPECT_FALSE(v.ArchiveFile());  // no meeting: nothing, not even the folder
  EXPECT_FALSE(std::filesystem::exists(dir / "arc"));

  KaisaiRecord day;
  day.Date = DateTime::FromDate(2023, 12, 31);
  table.Replace({day});
  dir.Write("data/2023/12月31日/大井01R出馬表.RF", "card");
  EXPECT_TRUE(v.ArchiveFile());
  EXPECT_TRUE(std::filesystem::exists(dir / "arc/2023/spat4_20231231.lzh"));
  EXPECT_TRUE(v.ArchiveFile());  // the same archive again
}

}  // namespace
}  // namespace velmora
