#include "windowlogic/oddsbrowser/PairSummary.h"

#include <gtest/gtest.h>

#include "core/Text.h"

#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/PaymentsGrid.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

TEST(PairSummary, LinesUpByCodePage932Bytes) {
  const RaceData race = test::MakeRace(12);  // horse 7 is in bracket 6 of 12
  EXPECT_EQ(PairSummaryText(race, 3, 7),
            "      単勝  複勝\r\n"
            "(3)    6.0  1.1～ 1.5\r\n"
            "(7)   14.0  1.1～ 1.5\r\n"
            "\r\n"
            "枠　連 3-6       3.6\r\n"
            "馬　連 3-7      10.0\r\n"
            "馬　単 3→7     30.7\r\n"
            "　　　 7→3     70.3\r\n"
            "ワイド 3-7       1.8\r\n"
            "            ～   2.8\r\n");
}

TEST(PairSummary, NoValuesShowAsNegativeNumbers) {
  RaceData race = test::MakeRace(12);
  race.Odds.Umaren.Umaren[2][6] = kOddsOut;
  const std::string text = PairSummaryText(race, 7, 7);  // a horse with itself has no 馬連 value
  EXPECT_NE(text.find("馬　連 7-7      -0.1\r\n"), std::string::npos) << text;
  EXPECT_NE(PairSummaryText(race, 3, 7).find("馬　連 3-7      -0.2"), std::string::npos);
}

TEST(PairSummary, EveryColumnOfAGroupGivesTheSamePairAndHeadersGiveNone) {
  OddsBrowserState state;
  const RaceData race = test::MakeRace(12);
  ToggleBetType(state, MatrixColumnOf(BetType::Umaren));
  ToggleBetType(state, MatrixColumnOf(BetType::Umatan));
  const OddsMatrix m(state, race);
  // Column horse 3: group 3 (columns 5, 6); row horse 7: row 9.
  const auto umaren = ShowPairSummary(m, race, 9, 5);
  const auto umatan = ShowPairSummary(m, race, 9, 6);
  ASSERT_TRUE(umaren);
  EXPECT_EQ(umaren, umatan);
  EXPECT_EQ(*umaren, PairSummaryText(race, 3, 7));
  EXPECT_FALSE(ShowPairSummary(m, race, 2, 5));  // the bet-type row has no row horse
  EXPECT_FALSE(ShowPairSummary(m, race, 9, 0));
  EXPECT_FALSE(ShowPairSummary(m, race, 40, 5));
}

// Long figures are never cut: their column widens for the whole race, so
// every pair's lines still line up, and the widest lines are those of any
// pair.
TEST(PairSummary, LongFiguresStayWholeAndTheColumnsLineUp) {
  RaceData race = test::MakeRace(16);
  auto& o = race.Odds;
  o.TanFukuWaku.Tansho[15] = 25467;
  o.TanFukuWaku.Fukusho[15] = {3086, 5725};
  o.Wide.Lower[15][8] = o.Wide.Lower[8][15] = 14866;
  o.Wide.Upper[15][8] = o.Wide.Upper[8][15] = 16988;
  o.Umatan.Umatan[15][8] = 999999;
  EXPECT_EQ(PairSummaryText(race, 16, 9),
            "       単勝   複勝\r\n"
            "(16) 2546.7 308.6～572.5\r\n"
            "(9)    18.0   1.1～  1.5\r\n"
            "\r\n"
            "枠　連 8-5        8.5\r\n"
            "馬　連 16-9      25.0\r\n"
            "馬　単 16→9  99999.9\r\n"
            "　　　 9→16     91.6\r\n"
            "ワイド 16-9    1486.6\r\n"
            "            ～ 1698.8\r\n");
  // Any other pair of the race takes the same columns.
  const std::string other = PairSummaryText(race, 1, 2);
  EXPECT_NE(other.find("(1)     2.0   1.1～  1.5\r\n"), std::string::npos) << other;
  EXPECT_NE(other.find("馬　連 1-2        3.0\r\n"), std::string::npos) << other;
  std::size_t widest = 0;
  for (const std::string& line : PairSummaryWidestLines(race)) widest = std::max(widest, text::Cp932Width(line));
  for (int h1 = 1; h1 <= 16; ++h1) {
    for (int h2 = 1; h2 <= 16; ++h2) {
      const std::string t = PairSummaryText(race, h1, h2);
      for (std::size_t from = 0, at = t.find("\r\n"); at != std::string::npos; from = at + 2, at = t.find("\r\n", from))
        ASSERT_LE(text::Cp932Width(t.substr(from, at - from)), widest) << h1 << "-" << h2;
    }
  }
}

// The pair chosen on the matrix stays chosen: its summary follows the
// race's figures at a reload, and a race change forgets it.
TEST(PairSummary, TheKeptPairFollowsAReloadAndIsForgottenAtARaceChange) {
  OddsBrowserState state;
  RaceData race = test::MakeRace(12);
  ToggleBetType(state, MatrixColumnOf(BetType::Umaren));
  EXPECT_EQ(ShownPairSummary(state, race), "");
  {
    const OddsMatrix m(state, race);
    EXPECT_FALSE(ChooseSummaryPair(state, m, 2, 3));     // the bet-type row: no pair
    ASSERT_TRUE(ChooseSummaryPair(state, m, 3 + 6, 3));  // column horse 3, row horse 7
  }
  EXPECT_EQ(ShownPairSummary(state, race), PairSummaryText(race, 3, 7));
  race.Odds.Umaren.Umaren[2][6] = race.Odds.Umaren.Umaren[6][2] = 1234;  // the files changed
  EXPECT_NE(ShownPairSummary(state, race).find("馬　連 3-7     123.4"), std::string::npos)
      << ShownPairSummary(state, race);
  race = test::MakeRace(5);  // the same race read again with fewer runners: horse 7 is gone
  EXPECT_EQ(ShownPairSummary(state, race), "");
  race = test::MakeRace(12);
  ResetSelection(state);
  EXPECT_EQ(ShownPairSummary(state, race), "");
}

RaceResult DeadHeat() {
  RaceResult r;
  r.Payments.Tansho[0] = {3, 0, 0, 450};
  r.Payments.Tansho[1] = {11, 0, 0, 1230};  // a dead heat: two 単勝
  r.Payments.Fukusho[0] = {3, 0, 0, 150};
  r.Payments.Wakuren[0] = {2, 7, 0, 2340};
  r.Payments.Wide[0] = {3, 11, 0, 990};
  r.Payments.Umatan[0] = {11, 3, 0, 5670};
  r.Payments.Sanrentan[0] = {3, 11, 5, 123450};
  r.Pay = 7;
  return r;
}

TEST(PaymentsGrid, KindsInTheirOrderWithDeadHeatsMerged) {
  const PaymentsGrid grid(DeadHeat());
  ASSERT_EQ(grid.RowCount(), 8);
  std::string rows;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int c = 0; c < 3; ++c) rows += grid.At(row, c).text + (c < 2 ? "|" : "\n");
  }
  EXPECT_EQ(rows,
            "種類|出目|払い戻し\n"
            "単勝| 3|¥450\n"
            "|11|¥1,230\n"
            "複勝| 3|¥150\n"
            "枠連|2-7|¥2,340\n"
            "馬　単|11→ 3|¥5,670\n"
            "ワイド| 3-11|¥990\n"
            "三連単| 3→11→ 5|¥123,450\n");
  EXPECT_EQ(grid.At(1, 0).rowSpan, 2);
  EXPECT_EQ(grid.At(3, 0).rowSpan, 1);
  EXPECT_EQ(grid.ColumnWidth(1), 70);
  EXPECT_EQ(PaymentsGrid(DeadHeat(), 11).GridWidth(), 232);
}

TEST(PaymentsGrid, NoPayoutsLeaveTheHeader) {
  const PaymentsGrid grid{RaceResult{}};
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.At(0, 2).text, "払い戻し");
  EXPECT_EQ(grid.At(1, 0).text, "");
}

TEST(SidePanels, TitlesAndOrder) {
  EXPECT_EQ(SidePanelLayout(false, false).paymentsTitle, "■払戻金");
  const SidePanels swapped = SidePanelLayout(true, true);
  EXPECT_TRUE(swapped.paymentsFirst);
  EXPECT_EQ(swapped.paymentsTitle, "■払い戻し");
  EXPECT_EQ(swapped.summaryTitle, "■補助ウィンドウ");
  EXPECT_FALSE(SidePanelLayout(false, true).paymentsFirst);
}

}  // namespace
}  // namespace velmora::windowlogic
