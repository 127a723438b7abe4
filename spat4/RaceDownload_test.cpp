// Race pages downloaded from the simulated site, converted, and read back
// through the store: what the program keeps must be what the site showed.
#include <gtest/gtest.h>

#include <set>

#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsSPAT4.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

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
  for (int i = 0; i < meetings; ++i) {
    KaisaiRecord meeting = session->GetKaisai(i);
    session->SetKaisaiID(i + 1);
    for (int race = 1; race <= meeting.RaceNo; ++race) {
      SCOPED_TRACE("meeting " + std::to_string(i) + " race " + std::to_string(race));
      auto model = SimRaceModel::At(sim.server->Day(), i, race);
      ASSERT_TRUE(model);
      const int slot = KaisaiRecord::Slot(race);
      meeting.DownloadRaceform[slot] = meeting.DownloadOdds[slot] = meeting.DownloadSeiseki[slot] = 1;
      ASSERT_EQ(DescribeFetch(session->FetchRaceform(meeting, race)), "converted");
      ASSERT_EQ(DescribeFetch(session->FetchSeiseki(meeting, race)), "converted");
      ASSERT_EQ(DescribeFetch(session->FetchOdds(meeting, race)), "converted");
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
  }
  // Nothing of a page is left beside the race files.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "data")) {
    EXPECT_NE(e.path().extension(), ".htm") << e.path();
  }
}

}  // namespace
}  // namespace velmora
