/*
 * Tests the movement chart. The fixture holds 8 horses over 5 snapshots; each test edits it and
 * then calls Build. Separate tests check the axes, the ceiling and the flags directly, with
 * numbers traced through the code.
 */
#include "windowlogic/movement/MovementChart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "windowlogic/movement/testsupport/HandMadeMovement.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

std::vector<std::string> Labels(const ChartAxis& axis) {
  std::vector<std::string> out;
  for (const ChartTick& t : axis.Ticks) out.push_back(t.Label);
  return out;
}

// Returns null when the horse has no line, which tests use to check that a horse was left out.
const ChartLine* LineOf(const MovementChart& chart, int horse) {
  for (const ChartLine& line : chart.Lines)
    if (line.Horse == horse) return &line;
  return nullptr;
}

struct MovementChartTest : ::testing::Test {
  RaceMovement movement = test::MakeMovement(8, 5);  // 13:00 .. 13:08, one horse a bracket
  PerBrowserHorse<std::int32_t> marks{};
  // Builds from the fixture's current movement and marks, so a test edits those first.
  MovementChart Build() const { return BuildMovementChart(movement, marks); }
};

TEST_F(MovementChartTest, OneLineOfWinOddsPerRunningHorse) {
  movement.Horses[2].Out = true;                                       // horse 3 scratched: no line
  for (MovementPoint& p : movement.Horses[4].Points) p.Win = kNoOdds;  // horse 5 never had odds
  movement.Horses[0].Points[1].Win = 0;                                // horse 1: no value at the second snapshot
  movement.Horses[1].Points[3].Win = kOddsOut;
  movement.Snapshots[4].Time = DateTime();  // a snapshot without a time is left out
  movement.Horses[0].Points[0].Win = 56;
  // Horse 1 loses snapshot 1 (value 0) and snapshot 4 (no time), keeping snapshots 0, 2 and 3 at
  // 13:00, 13:04 and 13:06.
  const MovementChart chart = Build();
  // Eight horses, less horse 3 (out) and horse 5 (no value anywhere), leave six lines.
  ASSERT_EQ(chart.Lines.size(), 6U);
  EXPECT_EQ(LineOf(chart, 3), nullptr);
  EXPECT_EQ(LineOf(chart, 5), nullptr);
  const ChartLine& one = *LineOf(chart, 1);
  ASSERT_EQ(one.Points.size(), 3U);
  EXPECT_EQ(one.Points[1].Snapshot, 2U);
  EXPECT_DOUBLE_EQ(one.Points[0].X, 13 * 60);
  EXPECT_DOUBLE_EQ(one.Points[1].X, 13 * 60 + 4);
  EXPECT_DOUBLE_EQ(one.Points[0].Y, std::log10(5.6));
  EXPECT_EQ(one.Points[0].Odds, 56);
  // Horse 2 loses snapshot 3 to kOddsOut and snapshot 4 to the missing time.
  EXPECT_EQ(LineOf(chart, 2)->Points.size(), 3U);
  EXPECT_EQ(one.Label, "①ウマ1");
  EXPECT_TRUE(chart.Message.empty());
}

TEST_F(MovementChartTest, NothingToDrawGivesTheMessageAndKeepsTheProblems) {
  movement.Problems = {"大井05R03オッズ.ODD: 途中で切れています"};
  for (HorseMovement& h : movement.Horses)
    for (MovementPoint& p : h.Points) p.Win = kNoOdds;
  MovementChart chart = Build();
  EXPECT_TRUE(chart.Empty());
  EXPECT_EQ(chart.Message, kNoMovementText);
  EXPECT_EQ(chart.Problems, movement.Problems);

  // A movement without snapshots gives no lines and has no Problems to keep.
  chart = BuildMovementChart(RaceMovement{}, marks);
  EXPECT_TRUE(chart.Empty());
  EXPECT_EQ(chart.Message, kNoMovementText);
  EXPECT_TRUE(chart.Problems.empty());
}

TEST_F(MovementChartTest, BracketColoursAndDashes) {
  movement = test::MakeMovement(16, 3);  // two horses a bracket
  movement.Horses[15].Bracket = 0;       // no bracket known
  // With two horses a bracket, each even horse shares the colour of the odd horse before it and is
  // dashed; horse 16 is the only one in kNoBracket.
  const MovementChart chart = Build();
  ASSERT_EQ(chart.Lines.size(), 16U);
  for (const ChartLine& line : chart.Lines) {
    const int bracket = movement.Horses[static_cast<std::size_t>(line.Horse - 1)].Bracket;
    EXPECT_EQ(line.Color, LineColor(bracket)) << line.Horse;
    EXPECT_EQ(line.Dashed, line.Horse % 2 == 0 && line.Horse < 16) << line.Horse;
    // Nothing is marked, so width and alpha keep their defaults, and lines of three points need no
    // dots.
    EXPECT_EQ(line.Width, chartstyle::kLineWidth);
    EXPECT_EQ(line.Alpha, 255);
    EXPECT_FALSE(line.Dots);
  }
  // White (bracket 1) and yellow (bracket 5) would vanish on the white plot.
  EXPECT_EQ(LineColor(1), chartstyle::kBracket1Line);
  EXPECT_EQ(LineColor(5), chartstyle::kBracket5Line);
  EXPECT_EQ(LineColor(3), colors::kRed);
  EXPECT_EQ(LineColor(2), GetBracketColors(2)->back);
  EXPECT_EQ(LineColor(0), chartstyle::kNoBracket);
  EXPECT_EQ(LineColor(9), chartstyle::kNoBracket);
}

TEST_F(MovementChartTest, MarkedHorsesStandOutAndTheOthersFade) {
  marks[1] = kAxisMark;
  marks[6] = kMarkB;
  // Index 1 is horse 2 and index 6 is horse 7; both draw wide, opaque and dotted while the rest
  // fade.
  const MovementChart chart = Build();
  for (const ChartLine& line : chart.Lines) {
    const bool marked = line.Horse == 2 || line.Horse == 7;
    EXPECT_EQ(line.Marked, marked) << line.Horse;
    EXPECT_EQ(line.Width, marked ? chartstyle::kMarkedWidth : chartstyle::kFadedWidth) << line.Horse;
    EXPECT_EQ(line.Alpha, marked ? 255 : chartstyle::kFadedAlpha) << line.Horse;
    EXPECT_EQ(line.Dots, marked) << line.Horse;
  }
  EXPECT_EQ(LineOf(chart, 2)->Label, "②ウマ2 ◎");
  EXPECT_EQ(LineOf(chart, 7)->Label, "⑦ウマ7 ×");
}

TEST_F(MovementChartTest, AxesCoverEveryPointOnRoundValues) {
  for (MovementPoint& p : movement.Horses[0].Points) p.Win = 23;  // lowest odds 2.3
  movement.Horses[7].Points[4].Win = 480;                         // highest 48.0
  // 2.3 lies in the decade from 1, and 48 needs the decade up to 100, so the odds axis runs from
  // step 0 to step 6: seven labels, with Min log10(1) = 0 and Max log10(100) = 2.
  const MovementChart chart = Build();
  // Whole decades, so that most races share the scale.
  EXPECT_EQ(Labels(chart.Odds), (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100"}));
  EXPECT_DOUBLE_EQ(chart.Odds.Min, 0.0);
  EXPECT_DOUBLE_EQ(chart.Odds.Max, 2.0);
  // 13:00 to 13:08, widened to ten minutes around the middle.
  EXPECT_EQ(Labels(chart.Time),
            (std::vector<std::string>{"12:58", "13:00", "13:02", "13:04", "13:06", "13:08", "13:10"}));
  // Time trace: 780..788 widens to 779..789; two-minute steps need 395 − 389 = 6, giving 778
  // (12:58) to 790 (13:10).
  for (const ChartLine& line : chart.Lines) {
    for (const ChartPoint& p : line.Points) {
      EXPECT_GE(p.Y, chart.Odds.Min);
      EXPECT_LE(p.Y, chart.Odds.Max);
      EXPECT_GE(p.X, chart.Time.Min);
      EXPECT_LE(p.X, chart.Time.Max);
    }
  }
}

TEST(MovementAxes, OddsTicksOnTheOneTwoFiveSequenceOverWholeDecades) {
  const struct {
    double low, high;
    std::vector<std::string> labels;
  } cases[] = {
      {2.3, 48.0, {"1", "2", "5", "10", "20", "50", "100"}},
      {1.0, 100.0, {"1", "2", "5", "10", "20", "50", "100"}},  // bounds that are powers of ten stay
      {5.0, 5.0, {"1", "2", "5", "10"}},                       // one value: its decade
      {12.0, 80.0, {"10", "20", "50", "100"}},
      {1.0, 999.9, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
      {1.2, 2500.0, {"1", "10", "100", "1000", "10000"}},  // too many: powers of ten only
      {0.5, 1.5, {"1", "2", "5", "10"}},                   // odds below 1 do not exist
  };
  for (const auto& c : cases) {
    // 12..80 starts at step 3 (10 ≤ 12) and ends at step 6 (100 ≥ 80); 5..5 gives steps 0 to 3;
    // 0.5 is raised to 1 first.
    const ChartAxis axis = OddsAxis(c.low, c.high);
    EXPECT_EQ(Labels(axis), c.labels) << c.low << ".." << c.high;
    // Thinning never drops the end ticks, so they sit at Min and Max.
    EXPECT_DOUBLE_EQ(axis.Ticks.front().Value, axis.Min);
    EXPECT_DOUBLE_EQ(axis.Ticks.back().Value, axis.Max);
  }
}

TEST(MovementAxes, TheCeilingLeavesOutTheLongShotsOnly) {
  const struct {
    const char* what;
    std::vector<std::int32_t> highs;  // each horse's highest odds × 10
    std::int32_t ceiling;
  } cases[] = {
      {"one long shot in a field to 60", {23, 41, 55, 80, 120, 150, 210, 330, 450, 600, 26000}, 600},
      {"two long shots", {23, 41, 55, 80, 120, 150, 210, 330, 450, 600, 12000, 26000}, 600},
      {"a field spread to 300 keeps it all", {21, 35, 50, 80, 120, 200, 350, 600, 900, 1500, 3000}, 3000},
      {"nothing below 100 is a long shot", {15, 16, 17, 18, 19, 20, 22, 990}, 990},
      {"a field without outliers", {20, 40, 60, 80, 100, 120}, 120},
      {"three horses: all count", {20, 30, 26000}, 26000},
      {"no values ignored", {0, -1, 25, 31}, 31},
      {"none", {}, 0},
  };
  // In the field to 300 the wider spread lifts the fence above 300, so nothing is cut. The 99倍
  // case stays because the fence never drops below 100倍. Three horses skip the fence, and zero and
  // −1 are removed first.
  for (const auto& c : cases) EXPECT_EQ(OddsCeiling(c.highs), c.ceiling) << c.what;
}

TEST_F(MovementChartTest, LongShotsLieOnTheTopEdgeWithTheirOddsWritten) {
  movement = test::MakeMovement(12, 5);  // win odds 2.0 .. 24.0 and a little drift
  for (std::size_t s = 0; s < 5; ++s) {
    movement.Horses[11].Points[s].Win = static_cast<std::int32_t>(26000 - 100 * s);  // 2600.0 .. 2560.0
    movement.Horses[9].Points[s].Win = s < 3 ? 150 : 14800;                          // 15.0, then 1480.0 from 13:06
  }
  movement.Horses[9].Points[4].Win = 14900;
  const MovementChart chart = Build();
  // The ordinary odds stay under 100 and the ceiling leaves out 1480 and 2600, so the axis is
  // 1..100 and anything above 1000 (× 10) lies beyond it.
  EXPECT_EQ(Labels(chart.Odds), (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100"}));
  const ChartLine& ten = *LineOf(chart, 10);
  const ChartLine& twelve = *LineOf(chart, 12);
  for (const ChartLine* line : {&ten, &twelve}) {
    for (const ChartPoint& p : line->Points) {
      EXPECT_EQ(p.Beyond, p.Odds > 1000) << line->Horse;
      EXPECT_DOUBLE_EQ(p.Y, p.Beyond ? chart.Odds.Max : std::log10(p.Odds / 10.0)) << line->Horse;
    }
  }
  // Beyond points keep their own odds, so the hover still reads 2560.0.
  EXPECT_EQ(twelve.Points.back().Odds, 25600) << "the point keeps its own odds";
  EXPECT_EQ(HoverText(twelve, twelve.Points.back()), "⑫ウマ12  13:08  2560.0倍");
  for (const ChartLine& line : chart.Lines) {
    if (line.Horse == 10 || line.Horse == 12) continue;
    for (const ChartPoint& p : line.Points) EXPECT_FALSE(p.Beyond) << line.Horse;
  }
  // One text each, over the newest point beyond, one under the other.
  ASSERT_EQ(chart.EdgeLabels.size(), 2U);
  EXPECT_EQ(chart.Lines[chart.EdgeLabels[0].Line].Horse, 10);
  // Horse 10's newest point beyond the axis is its last snapshot, 13:08, at 14900, written as
  // 1490.0.
  EXPECT_EQ(chart.EdgeLabels[0].Text, "⑩1490.0");
  EXPECT_DOUBLE_EQ(chart.EdgeLabels[0].X, 13 * 60 + 8);
  EXPECT_EQ(chart.EdgeLabels[0].Row, 0);
  EXPECT_EQ(chart.Lines[chart.EdgeLabels[1].Line].Horse, 12);
  EXPECT_EQ(chart.EdgeLabels[1].Text, "⑫2560.0");
  // Labels follow line order, horse 10 before horse 12, hence rows 0 and 1.
  EXPECT_EQ(chart.EdgeLabels[1].Row, 1);

  // Without long shots nothing is written on the edge.
  EXPECT_TRUE(BuildMovementChart(test::MakeMovement(12, 5), marks).EdgeLabels.empty());
}

TEST(MovementAxes, TimeTicksOnRoundMinutes) {
  const struct {
    double first, last;
    std::vector<std::string> labels;
  } cases[] = {
      {13 * 60 + 2, 13 * 60 + 58, {"13:00", "13:10", "13:20", "13:30", "13:40", "13:50", "14:00"}},
      {13 * 60 + 42, 13 * 60 + 42, {"13:36", "13:38", "13:40", "13:42", "13:44", "13:46", "13:48"}},
      {10 * 60, 16 * 60 + 30, {"10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00"}},
      {23 * 60 + 40,
       24 * 60 + 20,
       {"23:40", "23:45", "23:50", "23:55", "00:00", "00:05", "00:10", "00:15", "00:20"}},  // past midnight
  };
  // 13:02..13:58 needs 56, 28 and 12 steps at 1, 2 and 5 minutes and fits at 10 with 6. 13:42
  // alone widens to 13:37..13:47 with two-minute steps from 13:36. 23:40..24:20 takes eight
  // five-minute steps and labels 1440 as 00:00.
  for (const auto& c : cases) {
    const ChartAxis axis = TimeAxis(c.first, c.last);
    EXPECT_EQ(Labels(axis), c.labels) << c.first << ".." << c.last;
    EXPECT_LE(axis.Min, c.first);
    EXPECT_GE(axis.Max, c.last);
  }
}

TEST_F(MovementChartTest, HoverNamesTheNearestPointsTimeAndOdds) {
  movement.Horses[4].Points[2].Win = 56;
  const MovementChart chart = Build();
  const ChartLine& five = *LineOf(chart, 5);
  // The hover reports a place on the line: 13:03.2 is nearest to 13:04.
  const auto at = NearestPoint(five, 13 * 60 + 3.2);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, 2U);
  EXPECT_EQ(HoverText(five, five.Points[*at]), "⑤ウマ5  13:04  5.6倍");
  // Far to the left and far to the right give the first and last point.
  EXPECT_EQ(*NearestPoint(five, 0), 0U);
  EXPECT_EQ(*NearestPoint(five, 2000), 4U);
  EXPECT_FALSE(NearestPoint(ChartLine{}, 10));
}

TEST_F(MovementChartTest, PointNearTheMouseWithinReach) {
  movement.Horses[2].Points[3].Win = 56;  // horse 3 at 13:06: 5.6
  movement.Horses[4].Points[3].Win = 60;  // horse 5 at 13:06: 6.0, close by
  const MovementChart chart = Build();
  // Ten pixels a minute from 13:00, 300 pixels a decade upwards.
  const ToScreen toScreen = [](double x, double y) { return std::pair{(x - 780) * 10, 500 - y * 300}; };
  const double x = 60;  // 13:06
  const double y3 = 500 - std::log10(5.6) * 300;
  const double y5 = 500 - std::log10(6.0) * 300;
  // The mouse is 4 px right of and 1 px below horse 3's point at 13:06: distance² 17, within 8² =
  // 64.
  const auto near3 = PointNear(chart, x + 4, y3 + 1, 8, toScreen);
  ASSERT_TRUE(near3);
  EXPECT_EQ(chart.Lines[near3->Line].Horse, 3);
  EXPECT_EQ(near3->Point, 3U);
  // Horse 5's point lies about 9 px above horse 3's (300 × log10(6.0/5.6)); from here horse 5 is
  // √13 away and horse 3 about 11.4, beyond reach.
  const auto near5 = PointNear(chart, x - 3, y5 - 2, 8, toScreen);  // the nearer of the two wins
  ASSERT_TRUE(near5);
  EXPECT_EQ(chart.Lines[near5->Line].Horse, 5);
  // x = 90 is 10 px from the 13:08 points at 80 and 30 px from 13:06, both beyond 8.
  EXPECT_FALSE(PointNear(chart, x + 30, y3, 8, toScreen)) << "between snapshots, out of reach";
  EXPECT_FALSE(PointNear(MovementChart{}, x, y3, 8, toScreen));
}

TEST_F(MovementChartTest, OnePointLinesGetDots) {
  movement = test::MakeMovement(3, 1);
  // One snapshot gives each line a single point, hence dots, and the time axis widens to ten
  // minutes so that Min < Max.
  const MovementChart chart = Build();
  ASSERT_EQ(chart.Lines.size(), 3U);
  for (const ChartLine& line : chart.Lines) EXPECT_TRUE(line.Dots);
  EXPECT_LT(chart.Time.Min, chart.Time.Max);
}

TEST(MovementSharpFalls, FlagsRunningHorsesByIndex) {
  RaceMovement movement = test::MakeMovement(12, 3);
  movement.Horses[2].SharpFall = true;
  movement.Horses[11].SharpFall = true;
  movement.Horses[5].SharpFall = true;
  movement.Horses[5].Out = true;  // scratched since: nothing to mark
  const PerBrowserHorse<bool> flags = SharpFallFlags(movement);
  // Horse 6 (index 5) is out, so only indexes 2 and 11 are flagged.
  for (int h = 0; h < kBrowserHorses; ++h) EXPECT_EQ(flags[static_cast<std::size_t>(h)], h == 2 || h == 11) << h;
}

TEST(MovementTitle, CourseRaceAndName) {
  KaisaiRecord meeting;
  meeting.Course = 61;
  meeting.RaceNo = 12;
  meeting.Name[4] = "  東京ダービー ";
  EXPECT_EQ(MovementTitle(meeting, 5), "オッズ推移  大井5R  東京ダービー");
  // Only Name[4] (race 5) is set, so race 6's title ends at the race number.
  EXPECT_EQ(MovementTitle(meeting, 6), "オッズ推移  大井6R");
}

}  // namespace
}  // namespace velmora::windowlogic
