// Race pages downloaded from the simulated site, converted, and read back
// through the store: what the program keeps must be what the site showed.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsSPAT4.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

using spat4sim::FaultKind;
using spat4sim::FaultRule;
using spat4sim::SimOdds;
using spat4sim::SimRaceModel;

struct DownloadFixture : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::SimTestSite sim;
  std::unique_ptr<clsSPAT4> session;

  void Start(std::uint64_t seed) {
    ASSERT_TRUE(sim.Start(seed, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    std::filesystem::create_directories(dir / "data");
    session = std::make_unique<clsSPAT4>(env, sim.site);
    session->SetMemberID(12345678);
    session->SetMemberBirthday(DateTime::FromDate(1970, 1, 1));
    session->SetFolder(dir / "data");
    session->SetPagePause(std::chrono::milliseconds(0));
    session->SetHideDownload(true);
    ASSERT_TRUE(session->Login());
  }

  void ExpectOddsAsShown(const KaisaiRecord& meeting, int race, const SimOdds& shown) {
    RaceDataStore& store = session->Store();
    ASSERT_TRUE(store.LoadOdds(meeting, race, 0));
    const RaceOdds& o = store.Odds();
    const int n = shown.fieldSize;
    for (int a = 1; a <= n; ++a) {
      const auto ia = static_cast<std::size_t>(a - 1);
      EXPECT_EQ(o.TanFukuWaku.Tansho[ia], shown.Win(a)) << "単勝 " << a;
      EXPECT_EQ(o.TanFukuWaku.Fukusho[ia][0], shown.PlaceLower(a)) << "複勝 " << a;
      for (int b = 1; b <= n; ++b) {
        const auto ib = static_cast<std::size_t>(b - 1);
        if (a == b) continue;
        EXPECT_EQ(o.Umaren.Umaren[ia][ib], shown.Umaren(a, b)) << "馬連 " << a << "-" << b;
        EXPECT_EQ(o.Umatan.Umatan[ia][ib], shown.Umatan(a, b)) << "馬単 " << a << "-" << b;
        EXPECT_EQ(o.Wide.Lower[ia][ib], shown.WideLower(a, b)) << "ワイド " << a << "-" << b;
        for (int c = 1; c <= n; ++c) {
          if (c == a || c == b) continue;
          const auto ic = static_cast<std::size_t>(c - 1);
          ASSERT_EQ(o.Sanrentan.Odds[ia][ib][ic], shown.Trifecta(a, b, c)) << "三連単 " << a << b << c;
          ASSERT_EQ(o.Sanrenpuku.Odds[ia][ib][ic], shown.Trio(a, b, c)) << "三連複 " << a << b << c;
        }
      }
    }
  }
};

TEST_F(DownloadFixture, EveryMeetingOfADayAsTheSiteShowedIt) {
  Start(21);
  const int meetings = session->KaisaiNo();
  ASSERT_GE(meetings, 1);
  std::set<int> fieldSizes;
  std::vector<KaisaiRecord> downloaded;
  for (int i = 0; i < meetings; ++i) {
    KaisaiRecord meeting = session->GetKaisai(i);
    session->SetKaisaiID(i + 1);
    for (int race = 1; race <= meeting.RaceNo; ++race) {
      SCOPED_TRACE("meeting " + std::to_string(i) + " race " + std::to_string(race));
      auto model = SimRaceModel::At(sim.server->Day(), i, race);
      ASSERT_TRUE(model);
      const int slot = KaisaiRecord::Slot(race);
      meeting.DownloadRaceform[slot] = meeting.DownloadOdds[slot] = meeting.DownloadSeiseki[slot] = 1;
      ASSERT_EQ(DescribeFetch(session->FetchRaceform(meeting, race)), "変換しました");
      ASSERT_EQ(DescribeFetch(session->FetchSeiseki(meeting, race)), "変換しました");
      ASSERT_EQ(DescribeFetch(session->FetchOdds(meeting, race)), "変換しました");
      EXPECT_EQ(meeting.DownloadRaceform[slot] + meeting.DownloadOdds[slot] + meeting.DownloadSeiseki[slot], 0);
      EXPECT_EQ(meeting.Tou[slot], model->Race().FieldSize());
      fieldSizes.insert(meeting.Tou[slot]);

      ExpectOddsAsShown(meeting, race, model->FinalOdds());
      RaceDataStore& store = session->Store();
      ASSERT_TRUE(store.LoadRaceform(meeting, race));
      EXPECT_EQ(store.RaceCard().Tou, model->Race().FieldSize());
      ASSERT_TRUE(store.LoadSeiseki(meeting, race));
      const auto result = model->Result();
      for (int h = 1; h <= model->Race().FieldSize(); ++h) {
        EXPECT_EQ(store.Results().Cyaku[static_cast<std::size_t>(h - 1)], result.Cyaku(h)) << "着順 " << h;
      }
      EXPECT_EQ(store.Results().Pay, static_cast<std::int32_t>(result.payouts.size()));
    }
    downloaded.push_back(meeting);
  }
  // Nothing of a page is left beside the race files.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "data")) {
    EXPECT_NE(e.path().extension(), ".htm") << e.path();
  }
  // The day's meeting file, written with what the race pages told (field
  // sizes, scratches, distances), passes its check and reads back.
  ASSERT_TRUE(session->SaveKaisaiInfo(downloaded));
  ASSERT_TRUE(session->LoadKaisaiInfo(downloaded[0].Date));
  for (int i = 0; i < meetings; ++i) {
    const KaisaiRecord read = session->GetKaisai(i);
    EXPECT_EQ(read.Tou, downloaded[static_cast<std::size_t>(i)].Tou);
    EXPECT_EQ(read.Distance, downloaded[static_cast<std::size_t>(i)].Distance);
  }
}

// What the site does wrong arrives in the result, with the number, the
// client's reason or the converter's reason, and the pages as counted; the
// race's request stays and a refused conversion is logged with the race.
TEST_F(DownloadFixture, EachFaultOfTheSiteArrivesInTheResult) {
  Start(21);
  session->Net().SetTimeouts(std::chrono::milliseconds(3000), std::chrono::milliseconds(1000));
  KaisaiRecord meeting = session->GetKaisai(0);
  session->SetKaisaiID(1);
  const int slot = KaisaiRecord::Slot(1);
  meeting.DownloadRaceform[slot] = meeting.DownloadOdds[slot] = 1;
  ASSERT_TRUE(session->FetchRaceform(meeting, 1).Ok());  // the field size, for the first-horse pages
  const FetchResult whole = session->FetchOdds(meeting, 1);
  ASSERT_TRUE(whole.Ok()) << DescribeFetch(whole);
  ASSERT_GT(whole.pagesAsked, 20);
  EXPECT_EQ(whole.pagesAnswered, whole.pagesAsked);

  enum class Kind { Raceform, Seiseki, Odds };
  auto rule = [](FaultKind kind, std::string handler, std::string target = {}, int delayMs = 0) {
    FaultRule r;
    r.kind = kind;
    r.handler = std::move(handler);
    r.target = std::move(target);
    r.times = kind == FaultKind::Drop ? 2 : 1;  // a kept-alive connection's request is sent twice
    r.delayMs = delayMs;
    return r;
  };
  // A redirect off the site's https host and port (nothing listens there).
  auto redirect = [](int status, std::string handler, std::string to, std::string target = {}) {
    FaultRule r;
    r.kind = FaultKind::Redirect;
    r.handler = std::move(handler);
    r.target = std::move(target);
    r.redirectStatus = status;
    r.redirectTo = std::move(to);
    r.times = 1;
    return r;
  };
  const std::string trifecta = "RACER=01&KINDINFOR=9";  // a 三連単 page after the first
  struct Case {
    const char* name;
    FaultRule fault;
    Kind kind;
    FetchOutcome outcome;
    long status;
    std::string_view detail;  // part of the client's reason
    int asked;                // -1: every page of the race's odds
    int unanswered;           // of those, the pages that did not come
  };
  const Case cases[] = {
      {"race card dropped", rule(FaultKind::Drop, "WP103S"), Kind::Raceform, FetchOutcome::NetworkFailure, 0, "nothing",
       1, 1},
      {"race card HTTP 500", rule(FaultKind::ServerError, "WP103S"), Kind::Raceform, FetchOutcome::HttpStatus, 500, "",
       1, 0},
      {"results cut short", rule(FaultKind::Truncate, "WP105S"), Kind::Seiseki, FetchOutcome::CutShort, 0, "", 1, 1},
      {"results empty", rule(FaultKind::EmptyBody, "WP105S"), Kind::Seiseki, FetchOutcome::NoPage, 0, "", 1, 1},
      {"results as the error page", rule(FaultKind::ErrorPage, "WP105S"), Kind::Seiseki, FetchOutcome::ErrorPage, 0, "",
       1, 0},
      {"odds menu HTTP 500", rule(FaultKind::ServerError, "WP109S"), Kind::Odds, FetchOutcome::HttpStatus, 500, "", 0,
       0},
      {"odds menu as the error page", rule(FaultKind::ErrorPage, "WP109S"), Kind::Odds, FetchOutcome::ErrorPage, 0, "",
       0, 0},
      {"三連単 page dropped", rule(FaultKind::Drop, "", trifecta), Kind::Odds, FetchOutcome::NetworkFailure, 0,
       "nothing", -1, 1},
      {"三連単 page after the time-out", rule(FaultKind::Delay, "", trifecta, 2500), Kind::Odds,
       FetchOutcome::NetworkFailure, 0, "Timeout", -1, 1},
      {"三連単 page cut short", rule(FaultKind::Truncate, "", trifecta), Kind::Odds, FetchOutcome::CutShort, 0, "", -1,
       1},
      {"三連単 page HTTP 500", rule(FaultKind::ServerError, "", trifecta), Kind::Odds, FetchOutcome::HttpStatus, 500,
       "", -1, 0},
      {"race card redirected to http", redirect(307, "WP103S", "http://127.0.0.1:9/keiba/pc"), Kind::Raceform,
       FetchOutcome::Redirected, 0, "http://127.0.0.1:9", 1, 1},
      {"results redirected to another host", redirect(302, "WP105S", "https://127.0.0.2/keiba/pc"), Kind::Seiseki,
       FetchOutcome::Redirected, 0, "https://127.0.0.2:443", 1, 1},
      {"三連単 page redirected to another port", redirect(308, "", "https://127.0.0.1:9/keiba/pc", trifecta),
       Kind::Odds, FetchOutcome::Redirected, 0, "https://127.0.0.1:9", -1, 1},
      // Last: the site stays stopped.
      {"service stopped at the race card", rule(FaultKind::ServiceStopped, "WP103S"), Kind::Raceform,
       FetchOutcome::ServiceStopped, 0, "", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.server->ClearFaults();
    sim.server->AddFault(c.fault);
    meeting.DownloadRaceform[slot] = meeting.DownloadSeiseki[slot] = meeting.DownloadOdds[slot] = 1;
    const FetchResult r = c.kind == Kind::Raceform  ? session->FetchRaceform(meeting, 1)
                          : c.kind == Kind::Seiseki ? session->FetchSeiseki(meeting, 1)
                                                    : session->FetchOdds(meeting, 1);
    EXPECT_EQ(r.outcome, c.outcome) << DescribeFetch(r);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
    const int asked = c.asked >= 0 ? c.asked : whole.pagesAsked;
    EXPECT_EQ(r.pagesAsked, asked);
    EXPECT_EQ(r.pagesAnswered, asked - c.unanswered);
    EXPECT_EQ(meeting.DownloadRaceform[slot] + meeting.DownloadSeiseki[slot] + meeting.DownloadOdds[slot], 3);
  }
}

// Results asked for before they are final: the page comes, the converter
// refuses it as not final, and the log names the race and the reason.
TEST_F(DownloadFixture, ResultsNotFinalYetSayWhy) {
  Start(21);
  KaisaiRecord meeting = session->GetKaisai(0);
  session->SetKaisaiID(1);
  auto model = SimRaceModel::At(sim.server->Day(), 0, 1);
  ASSERT_TRUE(model);
  clock->Set(model->FinalTime().AddMinutes(-5));
  meeting.DownloadSeiseki[KaisaiRecord::Slot(1)] = 1;
  const FetchResult r = session->FetchSeiseki(meeting, 1);
  EXPECT_EQ(r.outcome, FetchOutcome::NotConverted);
  EXPECT_EQ(r.conversion.refusal, ConversionRefusal::NotFinal);
  EXPECT_EQ(DescribeFetch(r), "変換しませんでした: 成績が確定していません");
  EXPECT_EQ(r.pagesAnswered, 1);
  EXPECT_EQ(meeting.DownloadSeiseki[KaisaiRecord::Slot(1)], 1);
  const std::string log = text::DecodeCp932(test::TempDir::Read(dir / "log/2024/Log20240520.txt"));
  EXPECT_NE(log.find("01R成績のHTML解析処理に失敗しました(成績が確定していません)"), std::string::npos) << log;

  clock->Set(model->FinalTime().AddMinutes(1));
  EXPECT_TRUE(session->FetchSeiseki(meeting, 1).Ok());
}

// A race page that cannot be saved is not converted, nor an older copy of
// it: the result names the file, and the request stays for the next pass.
TEST_F(DownloadFixture, AnUnsavedPageIsNotConverted) {
  Start(21);
  KaisaiRecord meeting = session->GetKaisai(0);
  session->SetKaisaiID(1);
  session->SetLeftHtml(1);
  ASSERT_TRUE(session->FetchRaceform(meeting, 1).Ok());
  const auto page = RaceFilePath(dir / "data", meeting.Date, meeting.Course, 1, "出馬表.htm");
  const auto file = RaceFilePath(dir / "data", meeting.Date, meeting.Course, 1, "出馬表.RF");
  // The rename over the page fails: a folder stands where the temporary
  // file is to go, whoever runs the test.
  std::filesystem::remove(file);
  std::filesystem::remove(page);
  std::filesystem::create_directories(page / "inner");
  meeting.DownloadRaceform[KaisaiRecord::Slot(1)] = 1;
  const FetchResult r = session->FetchRaceform(meeting, 1);
  EXPECT_EQ(r.outcome, FetchOutcome::NotConverted);
  EXPECT_EQ(r.conversion.refusal, ConversionRefusal::NotWritten);
  EXPECT_NE(DescribeFetch(r).find("変換しませんでした: ファイルを書き込めませんでした（cannot replace"), std::string::npos)
      << DescribeFetch(r);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(meeting.DownloadRaceform[KaisaiRecord::Slot(1)], 1);
}

// A full disk is told as such, not as a file that could not be written.
TEST(ConversionResult, AFullDiskIsSaidPlainly) {
  FetchResult r;
  r.Refuse(ConversionResult::WriteFailed(true, "cannot write x.tmp: No space left on device"));
  EXPECT_EQ(DescribeFetch(r), "変換しませんでした: ディスクがいっぱいです（cannot write x.tmp: No space left on device）");
  EXPECT_TRUE((WriteError{"", ENOSPC}).DiskFull());
  EXPECT_FALSE((WriteError{"", EACCES}).DiskFull());
}

}  // namespace
}  // namespace velmora
