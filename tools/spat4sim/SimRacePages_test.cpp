// The race pages read by readers that follow only the published reading
// rules (SimPageReader_test.h): each must find exactly the race's model.

#include <gtest/gtest.h>

#include "core/Text.h"
#include "tools/spat4sim/SimOddsMenuPage.h"
#include "tools/spat4sim/SimOddsPage.h"
#include "tools/spat4sim/SimPageReader_test.h"
#include "tools/spat4sim/SimRaceCardPage.h"
#include "tools/spat4sim/SimRaceHtml.h"
#include "tools/spat4sim/SimResultPage.h"

namespace velmora::spat4sim {
namespace {

namespace rd = reader;

const DateTime kDate = DateTime::FromDate(2024, 5, 20);

// The renderers' text is encoded to CP932 before reading, because the readers take the page's
// bytes as the site serves them.
std::string Bytes(const std::string& utf8) { return text::EncodeCp932(utf8); }

// kind selects the odds page: 1 is win and place, 3 is brackets, and 5 to 9 are the pair and
// triple pages. first stays 0 except for kinds 8 and 9.
std::string OddsPage(const SimRaceModel& m, DateTime now, int kind, int first = 0) {
  return Bytes(SimOddsPage::Render(m, now, kind, first));
}

void ExpectCard(const SimRaceModel& m) {
  const SimRace& race = m.Race();
  std::string page = SimRaceCardPage::Render(m);
  // After every CR LF is dropped no newline may remain, so a bare LF anywhere fails the check.
  EXPECT_EQ(text::ReplaceAll(page, "\r\n", "").find('\n'), std::string::npos) << "CR LF lines";
  rd::Card card = rd::ReadCard(Bytes(page));
  EXPECT_EQ(card.course, m.Meeting().courseCode);
  EXPECT_EQ(card.raceNo, race.number);
  EXPECT_EQ(card.distance, race.distance);
  EXPECT_EQ(card.time, FormatHm(race.postTime));
  // Names are compared upper-cased because the readers search the page upper-cased.
  EXPECT_EQ(card.name, text::ToUpper(race.name));
  ASSERT_EQ(card.tou, race.FieldSize());
  for (const auto& h : race.runners) {
    // Reader rows are indexed by horse number.
    const rd::CardHorse& x = card.horses[static_cast<std::size_t>(h.number)];
    EXPECT_EQ(x.waku, h.bracket) << h.number;
    EXPECT_EQ(x.name, text::ToUpper(h.name));
    EXPECT_EQ(x.sex, h.sexAge);
    EXPECT_EQ(x.hande, h.carriedTenths);
    EXPECT_EQ(x.jockey, text::ToUpper(h.jockey));
    // A scratched horse shows no body weight. Neither a scratched horse nor a first weighing shows
    // a change, and both read as 0.
    EXPECT_EQ(x.weight1, h.IsScratched() ? 0 : h.bodyWeight);
    EXPECT_EQ(x.weight2, h.IsScratched() || h.firstWeighing ? 0 : h.weightChange);
    EXPECT_EQ(x.scratch, h.IsScratched() ? 1 : 0);
  }
}

void ExpectTanshoAndBrackets(const SimRaceModel& m, DateTime now) {
  const SimOdds o = m.OddsAt(now);
  // Values are compared in tenths for horses 1 to the full field, scratched horses included.
  rd::WinPlace wp = rd::ReadTansho(OddsPage(m, now, 1));
  ASSERT_EQ(wp.n, m.Race().FieldSize());
  for (int h = 1; h <= wp.n; ++h) {
    auto i = static_cast<std::size_t>(h);
    EXPECT_EQ(wp.win[i], o.Win(h)) << h;
    EXPECT_EQ(wp.lower[i], o.PlaceLower(h)) << h;
    EXPECT_EQ(wp.upper[i], o.PlaceUpper(h)) << h;
  }
  // All 64 bracket pairs are compared, in both orders and including same-bracket pairs.
  rd::Brackets b = rd::ReadWaku(OddsPage(m, now, 3));
  for (int a = 1; a <= 8; ++a) {
    for (int c = 1; c <= 8; ++c) {
      EXPECT_EQ(b.ren[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)], o.Wakuren(a, c)) << a << c;
      EXPECT_EQ(b.tan[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)], o.Wakutan(a, c)) << a << c;
    }
  }
}

void ExpectPairs(const SimRaceModel& m, DateTime now) {
  const SimOdds o = m.OddsAt(now);
  const int n = m.Race().FieldSize();
  // Cells start at the Unset value, so any cell the reader never wrote still shows up in the
  // comparison below.
  rd::Square umaren = rd::Unset(), umatan = rd::Unset(), lower = rd::Unset(), upper = rd::Unset();
  auto at = [](rd::Square& s, int a, int b) -> int& {
    return s[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  };
  // Umaren is unordered, so each read cell fills both (x, y) and (y, x); ReadMatrix must return
  // the field size.
  EXPECT_EQ(rd::ReadMatrix(
                OddsPage(m, now, 5), rd::kUmaren,
                [&](int x, int y, const std::string& c) { at(umaren, x, y) = at(umaren, y, x) = rd::OddsValue(c); }),
            n);
  // Umatan is ordered, so only (x, y) is set.
  EXPECT_EQ(rd::ReadMatrix(OddsPage(m, now, 6), rd::kUmatan,
                           [&](int x, int y, const std::string& c) { at(umatan, x, y) = rd::OddsValue(c); }),
            n);
  EXPECT_EQ(rd::ReadMatrix(OddsPage(m, now, 7), rd::kWide,
                           [&](int x, int y, const std::string& c) {
                             // A wide cell holds a lower and an upper bound: "2.3-4.1" gives 23
                             // and 41 tenths. An unreadable lower bound stores -2 in both squares.
                             std::size_t dash = c.find('-');
                             auto lo = rd::Number(c.substr(0, dash));
                             int l = lo ? static_cast<int>(std::lround(*lo * 10)) : -2;
                             int u = lo ? static_cast<int>(std::lround(*rd::Number(c.substr(dash + 1)) * 10)) : -2;
                             at(lower, x, y) = at(lower, y, x) = l;
                             at(upper, x, y) = at(upper, y, x) = u;
                           }),
            n);
  // The full n by n grid, diagonal included, must match the model.
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      EXPECT_EQ(at(umaren, a, b), o.Umaren(a, b)) << a << "-" << b;
      EXPECT_EQ(at(umatan, a, b), o.Umatan(a, b)) << a << "-" << b;
      EXPECT_EQ(at(lower, a, b), o.WideLower(a, b)) << a << "-" << b;
      EXPECT_EQ(at(upper, a, b), o.WideUpper(a, b)) << a << "-" << b;
    }
  }
}

// Each triple page fixes the first horse, and its matrix is indexed by the second and third
// horses.
void ExpectTriples(const SimRaceModel& m, DateTime now, int first) {
  const SimOdds o = m.OddsAt(now);
  const int n = m.Race().FieldSize();
  rd::Square trio = rd::Unset(), trifecta = rd::Unset();
  auto at = [](rd::Square& s, int a, int b) -> int& {
    return s[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  };
  // Trio is unordered in its last two horses and fills both cells; trifecta fills only one.
  rd::ReadMatrix(OddsPage(m, now, 8, first), rd::kSanrenpuku,
                 [&](int x, int y, const std::string& c) { at(trio, x, y) = at(trio, y, x) = rd::OddsValue(c); });
  rd::ReadMatrix(OddsPage(m, now, 9, first), rd::kSanrentan,
                 [&](int x, int y, const std::string& c) { at(trifecta, x, y) = rd::OddsValue(c); });
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      // Any cell that repeats a horse must read -1.
      bool distinct = a != b && a != first && b != first;
      EXPECT_EQ(at(trio, a, b), distinct ? o.Trio(first, a, b) : -1) << first << "-" << a << "-" << b;
      EXPECT_EQ(at(trifecta, a, b), distinct ? o.Trifecta(first, a, b) : -1) << first << "-" << a << "-" << b;
    }
  }
}

void ExpectResults(const SimRaceModel& m) {
  const SimResult r = m.Result();
  // The page is rendered at FinalTime, the first moment the result is shown.
  rd::Results read = rd::ReadResults(Bytes(SimResultPage::Render(m, m.FinalTime())));
  ASSERT_FALSE(read.notFinal);
  EXPECT_TRUE(read.success);
  EXPECT_EQ(read.date, SimRaceHtml::DateText(m.Race().postTime));
  EXPECT_EQ(read.distance, m.Race().distance);
  EXPECT_EQ(read.weather, r.weather);
  EXPECT_EQ(read.baba, r.going);
  for (const auto& row : r.rows) {
    const rd::ResultRow& x = read.rows[static_cast<std::size_t>(row.number)];
    const SimRunner& h = *m.Race().Runner(row.number);
    EXPECT_EQ(x.cyaku, r.Cyaku(row.number)) << row.number;
    EXPECT_EQ(x.name, text::ToUpper(h.name));
    EXPECT_EQ(x.jockey, text::ToUpper(h.jockey));
    // Only the winner's row carries the time, and only the other rows carry a margin.
    EXPECT_EQ(x.time, row.position == 1 ? row.time : "");
    EXPECT_EQ(x.margin, row.position == 1 ? "" : row.margin);
  }
  // Payouts must match in count and order, with the bet type compared as its int value.
  std::vector<rd::Paid> expected;
  for (const auto& p : r.payouts) expected.push_back({static_cast<int>(p.type), p.first, p.second, p.third, p.yen});
  EXPECT_EQ(read.paid, expected);
  EXPECT_EQ(read.refunded, r.refunded);
}

TEST(SimRacePages, ReadersFollowingTheMarkersReadExactlyTheModel) {
  // Five seeds, every meeting and races 1, 4, 7 and 10; the dereference below needs every meeting
  // to have a tenth race.
  for (std::uint64_t seed : {1, 4, 7, 12, 20}) {
    SimDay day = SimDay::Generate(seed, kDate);
    for (int m = 0; m < static_cast<int>(day.Meetings().size()); ++m) {
      for (int raceNo : {1, 4, 7, 10}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " meeting " + std::to_string(m) + " race " +
                     std::to_string(raceNo));
        auto model = *SimRaceModel::At(day, m, raceNo);
        // Eight minutes before post, while the odds are still live.
        const DateTime before = model.Race().postTime.AddMinutes(-8);
        ExpectCard(model);
        ExpectTanshoAndBrackets(model, before);
        ExpectPairs(model, before);
        // This always gives a first horse from 1 to the field size: race 10 in a field of 12 gives
        // 11.
        ExpectTriples(model, before, 1 + raceNo % model.Race().FieldSize());
        ExpectResults(model);
      }
    }
  }
}

// Races the sweep above may miss: scratches, dead heats, outsiders, fields
// of eight, and every first horse of a field.
TEST(SimRacePages, SpecialRacesReadAsTheModelToo) {
  int scratched = 0, heats = 0, eights = 0;
  // Seeds run up to 40, stopping early once there are three scratched races, two dead heats and
  // one eight-runner field.
  for (std::uint64_t seed = 1; seed <= 40 && (scratched < 3 || heats < 2 || eights < 1); ++seed) {
    SimDay day = SimDay::Generate(seed, kDate);
    for (const auto& race : day.Meetings()[0].races) {
      auto model = *SimRaceModel::At(day, 0, race.number);
      bool scratch = race.Starters() < race.FieldSize();
      // A normal race pays one umaren and one win combination, so more than two together means a
      // dead heat.
      bool heat = model.Result().Of(BetType::Umaren).size() + model.Result().Of(BetType::Tan).size() > 2;
      bool eight = race.FieldSize() == 8;
      // A race is checked only if it adds to a quota that is not yet met.
      if (!(scratch && scratched < 3) && !(heat && heats < 2) && !(eight && eights < 1)) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + " race " + std::to_string(race.number));
      scratched += scratch, heats += heat, eights += eight;
      ExpectCard(model);
      // At post time the market gives the final odds.
      ExpectTanshoAndBrackets(model, model.Race().postTime);
      ExpectPairs(model, model.Race().postTime);
      // Every first horse is used, so every triple page of the field is read.
      for (int first = 1; first <= race.FieldSize(); ++first) ExpectTriples(model, model.Race().postTime, first);
      ExpectResults(model);
    }
  }
  EXPECT_GE(scratched, 3);
  EXPECT_GE(heats, 2);
  EXPECT_GE(eights, 1);
}

TEST(SimRacePages, ResultsWaitForTheFinalAndUnsoldKindsSaySo) {
  SimDay day = SimDay::Generate(5, kDate);
  for (const auto& race : day.Meetings()[0].races) {
    auto model = *SimRaceModel::At(day, 0, race.number);
    // One minute before post, three minutes after it and one second before FinalTime, the page
    // must say the result is not final.
    for (DateTime t : {race.postTime.AddMinutes(-1), race.postTime.AddMinutes(3), model.FinalTime().AddSeconds(-1)}) {
      EXPECT_TRUE(rd::ReadResults(Bytes(SimResultPage::Render(model, t))).notFinal);
    }
    EXPECT_FALSE(rd::ReadResults(Bytes(SimResultPage::Render(model, model.FinalTime()))).notFinal);

    std::string menu = SimOddsMenuPage::Render(model, race.postTime.AddMinutes(-5));
    std::string bracketPage = SimOddsPage::Render(model, race.postTime.AddMinutes(-5), 3, 0);
    // Bracket bets are sold only with nine or more runners on the card; otherwise both the menu
    // and the bracket page say they are not sold.
    const bool sold = race.FieldSize() >= 9;
    EXPECT_EQ(menu.find("枠複・枠単<br>発売なし") == std::string::npos, sold);
    EXPECT_EQ(bracketPage.find("発売しておりません") == std::string::npos, sold);
    // The trifecta entry appears on the menu whatever the field size.
    EXPECT_NE(menu.find("name=\"KINDINFOR\" value=\"9\""), std::string::npos);
  }
}

TEST(SimRacePages, OddsPagesSayWhichMinuteTheyShow) {
  SimDay day = SimDay::Generate(5, kDate);
  auto model = *SimRaceModel::At(day, 0, 2);
  DateTime post = model.Race().postTime;
  // At 12.5 minutes before post the page names the minute 13 minutes before post, the start of the
  // minute it falls in.
  EXPECT_NE(SimOddsPage::Render(model, post.AddMinutes(-12.5), 1, 0).find(FormatHm(post.AddMinutes(-13)) + "現在"),
            std::string::npos);
  // Long after post the page is labelled as final odds.
  EXPECT_NE(SimOddsPage::Render(model, post.AddMinutes(40), 5, 0).find("最終オッズ"), std::string::npos);
  // Two moments 20 seconds apart within the same minute must render identical pages.
  EXPECT_EQ(SimOddsPage::Render(model, post.AddMinutes(-3), 7, 0),
            SimOddsPage::Render(model, post.AddMinutes(-3).AddSeconds(20), 7, 0));
}

}  // namespace
}  // namespace velmora::spat4sim
