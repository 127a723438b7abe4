// Pages of the simulated site saved under another race's name, and results
// pages damaged on the way: none becomes a race file, and the refusal says
// why (another race, a broken page).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/clsSpat4Odds.h"
#include "spat4/clsSPAT4.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimOddsPage.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimResultPage.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

using spat4sim::SimRaceModel;

// Replaces only the first occurrence of `from`; if `from` is missing, the test fails but the text
// comes back unchanged, so the case still runs.
std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Each test runs the simulated site against its own temporary folder, with a manual clock at 23:00
// on the race day.
struct OtherRacePages : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::SimTestSite sim;
  std::vector<KaisaiRecord> meetings;
  // The converter reads pages and writes race files under dir/data, the folder that SetUp points
  // it at and that Save and File resolve against.
  clsSpat4Odds converter{env};

  void SetUp() override {
    // A day of two meetings or more.
    const DateTime day = DateTime::FromDate(2024, 5, 20);
    // Seeds are tried upward from 21 until the generated day has at least two meetings, because
    // cases take meeting 1 as the other course.
    std::uint64_t seed = 21;
    while (spat4sim::SimDay::Generate(seed, day).Meetings().size() < 2) ++seed;
    ASSERT_TRUE(sim.Start(seed, day, clock)) << sim.error;
    // The session is used only to log in and copy the day's meeting records; it goes out of scope
    // when SetUp ends.
    clsSPAT4 session(env, sim.site);
    session.SetMemberID(12345678);
    session.SetMemberBirthday(DateTime::FromDate(1970, 1, 1));
    ASSERT_TRUE(session.Login());
    for (int i = 0; i < session.KaisaiNo(); ++i) meetings.push_back(session.GetKaisai(i));
    ASSERT_GE(meetings.size(), 2u);
    converter.SetFolder(dir / "data");
  }
  // Looks up a generated race by meeting index, in the same order as `meetings`, and race number.
  SimRaceModel Model(int meeting, int race) const {
    auto model = SimRaceModel::At(sim.server->Day(), meeting, race);
    EXPECT_TRUE(model);
    return *model;
  }
  // The results page is rendered as of the clock's current time.
  std::string Results(int meeting, int race) const {
    return spat4sim::SimResultPage::Render(Model(meeting, race), clock->Now());
  }
  // Saves a page as race `race` of meeting 0.
  void Save(int race, std::string_view suffix, const std::string& page) {
    // A page and its race file share one path scheme and differ only by suffix, so File(3, suffix)
    // also finds a saved page.
    const std::filesystem::path path =
        RaceFilePath(dir / "data", meetings[0].Date, meetings[0].Course, race, suffix);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text::EncodeCp932(page);
  }
  std::filesystem::path File(int race, std::string_view suffix) const {
    return RaceFilePath(dir / "data", meetings[0].Date, meetings[0].Course, race, suffix);
  }
};

TEST_F(OtherRacePages, APageOfAnotherRaceIsRefused) {
  struct Case {
    const char* name;
    std::string_view suffix;  // page
    std::string_view file;    // race file
    std::function<std::string()> page;
    std::function<ConversionResult(KaisaiRecord&)> convert;
  };
  auto seiseki = [&](KaisaiRecord& m) { return converter.AnalyseSeiseki(m, 3); };
  auto odds = [&](KaisaiRecord& m) { return converter.AnalyseOdds(m, 3, 0); };
  // The day-later case changes only the date text in race 3's own results, so that refusal rests
  // on the date alone.
  const Case cases[] = {
      {"results of race 5", "成績.htm", "成績.SEI", [&] { return Results(0, 5); }, seiseki},
      {"results of the other course's race 3", "成績.htm", "成績.SEI", [&] { return Results(1, 3); }, seiseki},
      {"results of race 3 a day later", "成績.htm", "成績.SEI",
       [&] { return Replaced(Results(0, 3), "2024年5月20日", "2024年5月21日"); }, seiseki},
      {"単勝 odds of race 5", "単勝.htm", "オッズ.ODD",
       [&] { return spat4sim::SimOddsPage::Render(Model(0, 5), clock->Now(), 1, 0); }, odds},
      {"単勝 odds of the other course's race 3", "単勝.htm", "オッズ.ODD",
       [&] { return spat4sim::SimOddsPage::Render(Model(1, 3), clock->Now(), 1, 0); }, odds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy of meeting 0, so no change made by one conversion reaches
    // the next case.
    KaisaiRecord meeting = meetings[0];
    Save(3, c.suffix, c.page());
    const ConversionResult result = c.convert(meeting);
    EXPECT_EQ(result.refusal, ConversionRefusal::OtherRace) << result.detail;
    EXPECT_NE(result.detail.find("別の"), std::string::npos) << result.detail;
    EXPECT_FALSE(std::filesystem::exists(File(3, c.file)));
    // The page is removed after each case, so the next conversion sees only its own page.
    std::filesystem::remove(File(3, c.suffix));
  }
  // Race 3's own pages convert.
  KaisaiRecord meeting = meetings[0];
  // The same converter accepts race 3's own pages, which shows the refusals above come from the
  // page contents and not from the folder or setup.
  Save(3, "成績.htm", Results(0, 3));
  EXPECT_TRUE(converter.AnalyseSeiseki(meeting, 3).Ok());
  Save(3, "単勝.htm", spat4sim::SimOddsPage::Render(Model(0, 3), clock->Now(), 1, 0));
  EXPECT_TRUE(converter.AnalyseOdds(meeting, 3, 1).Ok());
}

TEST_F(OtherRacePages, ADamagedResultsPageIsRefused) {
  const SimRaceModel model = Model(0, 3);
  const spat4sim::SimResult result = model.Result();
  const std::string page = Results(0, 3);
  const spat4sim::SimRace& race = model.Race();
  // The winner and a horse that finished fourth or later.
  int winner = 0, loser = 0;
  // Every runner is scanned: winner ends as the horse placed first, and loser as the
  // highest-numbered horse placed fourth or later.
  for (int h = 1; h <= race.FieldSize(); ++h) {
    if (result.Cyaku(h) == 1) winner = h;
    if (result.Cyaku(h) >= 4) loser = h;
  }
  ASSERT_GT(winner, 0);
  ASSERT_GT(loser, 0);
  // The payout cell holding the winner's number; putting the loser's number there makes the
  // payouts contradict the finishing order.
  const std::string winPayout = "<td nowrap align=\"left\">" + std::to_string(winner) + "</td>";
  const std::string firstRow = page.substr(page.find("<tr align=\"right\">"));
  // Adding 5 keeps the whole "</tr>" tag, so the first right-aligned row is cut out cleanly in the
  // "a row lost" case.
  const std::string row = firstRow.substr(0, firstRow.find("</tr>") + 5);
  // The winner's jockey name is swapped for a margin text such as "3/4", so a field holds the
  // wrong kind of value.
  const std::string jockey = race.Runner(winner)->jockey;
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"a win payout on a horse that did not win",
       Replaced(page, winPayout, "<td nowrap align=\"left\">" + std::to_string(loser) + "</td>")},
      {"a row lost", Replaced(page, row, "")},
      {"a jockey that is a margin", Replaced(page, ">" + jockey + "<", ">3/4<")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KaisaiRecord meeting = meetings[0];
    // Race 3's slot gets the generated field size, as a downloaded race card leaves it.
    meeting.Tou[KaisaiRecord::Slot(3)] = static_cast<std::int16_t>(race.FieldSize());
    Save(3, "成績.htm", c.page);
    const ConversionResult converted = converter.AnalyseSeiseki(meeting, 3);
    EXPECT_EQ(converted.refusal, ConversionRefusal::Broken) << converted.detail;
    // A refused page leaves no results file behind.
    EXPECT_FALSE(std::filesystem::exists(File(3, "成績.SEI")));
  }
}

}  // namespace
}  // namespace velmora
