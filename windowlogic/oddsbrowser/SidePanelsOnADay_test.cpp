// The side panels over a day downloaded from the simulated site, as the
// window drives them without a display: the pair summary and the payouts
// follow a reload when the race's files change and a change of race.
#include <gtest/gtest.h>

#include "program/testsupport/SimOddsDay.h"
#include "racefiles/RaceDataStore.h"
#include "tools/spat4sim/SimDay.h"
#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/PairSummary.h"
#include "windowlogic/oddsbrowser/PaymentsGrid.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"

namespace velmora::windowlogic {
namespace {

std::string PaymentRows(const RaceData& race) {
  const PaymentsGrid grid(race.Result);
  std::string rows;
  for (const PaymentRow& r : grid.Rows()) rows += r.kind + " " + r.combination + " " + r.money + "\n";
  return rows;
}

TEST(SidePanelsOnADay, SummaryAndPayoutsFollowReloadsAndARaceChange) {
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.longShotRace = true;
  o.races = {1, 2};
  o.snapshots = 1;
  ASSERT_TRUE(day.Make(o)) << day.Error();
  MeetingTable& table = day.Main().Meetings();
  RaceDataStore store(day.Env());
  OddsBrowserState state;
  RaceData race;
  ReloadRace(state, race, store, day.DataFolder(), table);
  ToggleBetType(state, MatrixColumnOf(BetType::Umaren));
  {
    const OddsMatrix m(state, race);
    ASSERT_TRUE(ChooseSummaryPair(state, m, 3 + 3, 2));  // column horse 2, row horse 4
  }
  const std::string first = ShownPairSummary(state, race);
  ASSERT_EQ(first, PairSummaryText(race, 2, 4));
  EXPECT_EQ(PaymentRows(race), "") << "not run yet";

  // Odds downloaded again a few minutes later: the reload shows the pair's new figures.
  ASSERT_TRUE(day.DownloadAgain(3)) << day.Error();
  ASSERT_TRUE(RaceNeedsReload(state, day.DataFolder(), table));
  ReloadRace(state, race, store, day.DataFolder(), table);
  EXPECT_EQ(ShownPairSummary(state, race), PairSummaryText(race, 2, 4));
  EXPECT_NE(ShownPairSummary(state, race), first) << "the odds moved";

  // The results come: the payouts appear at the reload, the long shots first home.
  ASSERT_TRUE(day.DownloadResults()) << day.Error();
  ASSERT_TRUE(RaceNeedsReload(state, day.DataFolder(), table));
  ReloadRace(state, race, store, day.DataFolder(), table);
  const std::string payouts = PaymentRows(race);
  const std::string outsider = std::to_string(spat4sim::SimDay::kLongShots[0]);
  EXPECT_NE(payouts.find("単勝 " + outsider + " "), std::string::npos) << payouts;
  EXPECT_EQ(ShownPairSummary(state, race), PairSummaryText(race, 2, 4));

  // Another race: no pair of the last one is summarised, and its own payouts show.
  state.raceNo = 2;
  ResetSelection(state);
  ReloadRace(state, race, store, day.DataFolder(), table);
  EXPECT_EQ(ShownPairSummary(state, race), "");
  EXPECT_NE(PaymentRows(race), "");
  EXPECT_NE(PaymentRows(race), payouts);
}

}  // namespace
}  // namespace velmora::windowlogic
