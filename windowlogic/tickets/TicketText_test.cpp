// The texts of a ticket set: the CSV rows, the summary and the list, before
// and after stakes; and the marks turned into requests.
#include "windowlogic/tickets/TicketText.h"

#include <gtest/gtest.h>

#include "core/VbNumber.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"
#include "windowlogic/tickets/TicketMarks.h"

namespace velmora::windowlogic {
namespace {

TEST(TicketText, CsvSummaryAndList) {
  // Three runners with win odds 2.0, 4.0 and 6.0. Their 馬連 odds are then overwritten symmetrically
  // as 2.0, 3.0 and 6.0.
  RaceData race = test::MakeRace(3);
  race.Odds.Umaren.Umaren[0][1] = race.Odds.Umaren.Umaren[1][0] = 20;
  race.Odds.Umaren.Umaren[0][2] = race.Odds.Umaren.Umaren[2][0] = 30;
  race.Odds.Umaren.Umaren[1][2] = race.Odds.Umaren.Umaren[2][1] = 60;
  // A box over horses 1 to 3 gives tickets 1-2, 1-3 and 2-3 in that order, which the CSV check
  // relies on.
  TicketSet set = BuildTickets(race, {BetType::Umaren, TicketKind::Box, {{1, 2, 3}}, {}});
  // Win odds 2.0, 4.0, 6.0: chances 6/11, 3/11, 2/11; 馬複 1-2 = 18/121 + 18/88.
  const double chance12 = 6.0 / 11 * (3.0 / 11) / (5.0 / 11) + 3.0 / 11 * (6.0 / 11) / (8.0 / 11);
  // A ticket's value is its chance times its payout odds.
  EXPECT_EQ(TicketValueText(set.Tickets[0].Value), FormatFixed(chance12 * 2.0, 2));
  EXPECT_EQ(TicketCsv(set), "組番,オッズ,金額,払戻,期待値\r\n1-2,2.0,,," + FormatFixed(chance12 * 2.0, 2) +
                                "\r\n1-3,3.0,,," + FormatFixed(set.Tickets[1].Value, 2) + "\r\n2-3,6.0,,," +
                                FormatFixed(set.Tickets[2].Value, 2) + "\r\n");
  EXPECT_EQ(TicketSummary(set), "点数 3  合成オッズ 1.0");
  SpreadStakes(set, 1000);
  EXPECT_EQ(TicketSummary(set), "点数 3  合成オッズ 1.0  金額 1,000円  払戻 900円～1,200円");
  EXPECT_EQ(TicketCsv(set).rfind("組番,オッズ,金額,払戻,期待値\r\n1-2,2.0,500,1000,", 0), 0U);
  const std::string list = TicketListText(set);
  // Each title is right-aligned by code page 932 width: 組番 is 4 bytes, so it gets four blanks to
  // fill 8.
  EXPECT_EQ(list.substr(0, list.find('\n')), "    組番   オッズ       金額         払戻  期待値");
  // Only the start of the row is checked, since its value column comes from floating point.
  EXPECT_NE(list.find("     1-2      2.0      500円      1,000円"), std::string::npos) << list;
  EXPECT_EQ(YenText(1234567), "1,234,567円");
  EXPECT_EQ(TicketValueColor(1.0), (Rgb{255, 0, 0}));
  // Just below 0.75 is grey; 0.9 falls in the band with no colour, and 0 means no value.
  EXPECT_EQ(TicketValueColor(0.74), (Rgb{128, 128, 128}));
  EXPECT_EQ(TicketValueColor(0.9), std::nullopt);
  EXPECT_EQ(TicketValueColor(0.0), std::nullopt);
}

TEST(TicketMarks, TheMarksAsRequests) {
  // The marks are ◎ on horse 3, ▲ on horses 1 and 8, and × on horses 9 and 10.
  const RaceData race = test::MakeRace(10);  // brackets 7 (horses 7, 8) and 8 (9, 10)
  PerBrowserHorse<std::int32_t> marks{};
  // The indices are horse number - 1.
  marks[2] = kAxisMark;
  marks[0] = kMarkA;
  marks[7] = kMarkA;
  marks[8] = kMarkB;
  marks[9] = kMarkB;
  using Sets = std::vector<std::vector<int>>;
  const struct {
    BetType type;
    TicketKind kind;
    Sets sets;
  } cases[] = {
      {BetType::Umaren, TicketKind::Box, {{1, 3, 8, 9, 10}}},
      {BetType::Sanrentan, TicketKind::Nagashi, {{3}, {1, 8, 9, 10}}},
      {BetType::Sanrentan, TicketKind::Formation, {{3}, {1, 3, 8}, {1, 3, 8, 9, 10}}},
      {BetType::Umatan, TicketKind::Formation, {{1, 3, 8}, {1, 3, 8, 9, 10}}},
      {BetType::Wakufuku, TicketKind::Nagashi, {{3}, {1, 7, 8}}},
      {BetType::Wakutan, TicketKind::Box, {{1, 3, 7, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TicketTypeName(c.type));
    const TicketRequest r = RequestFromMarks(marks, race, c.type, c.kind);
    EXPECT_EQ(r.Type, c.type);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(r.Sets, c.sets);
  }
  EXPECT_EQ(MarksMeaning(BetType::Sanrentan, TicketKind::Nagashi), "流し: 軸 ◎ → 相手 ▲ ×");
  EXPECT_EQ(MarksMeaning(BetType::Sanrenpuku, TicketKind::Formation), "フォーメーション: 1着 ◎ / 2着 ◎▲ / 3着 ◎▲×");
  EXPECT_EQ(MarksMeaning(BetType::Wakufuku, TicketKind::Box), "ボックス: ◎ ▲ ×の枠");
  // A bet type goes to its matrix column and back through the button mapping.
  EXPECT_EQ(TicketTypeOfButton(MatrixColumnOf(BetType::Wide)), BetType::Wide);
}

}  // namespace
}  // namespace velmora::windowlogic
