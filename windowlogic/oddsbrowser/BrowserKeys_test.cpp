#include "windowlogic/oddsbrowser/BrowserKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "racefiles/testsupport/RaceFilesTestSupport.h"
#include "windowlogic/oddsbrowser/GridCursor.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

TEST(BrowserKeys, EveryCommandHasOneKeyAndNoKeyServesTwo) {
  std::set<std::pair<KeyScope, std::string_view>> seen;
  for (const BrowserKey& k : BrowserKeyTable()) {
    EXPECT_TRUE(seen.emplace(k.scope, k.keys).second) << k.keys << " twice";
    if (k.scope != KeyScope::Window) {
      EXPECT_FALSE(seen.contains({KeyScope::Window, k.keys})) << k.keys << " taken by the window";
    }
    EXPECT_FALSE(k.shown.empty());
    EXPECT_FALSE(k.does.empty());
  }
  for (int c = 0; c <= static_cast<int>(BrowserCommand::ContextMenu); ++c) {
    const auto command = static_cast<BrowserCommand>(c);
    if (command == BrowserCommand::BetType) continue;
    EXPECT_NE(FindBrowserKey(command), nullptr) << c;
  }
  // A key per bet-type button, named as the button is.
  for (int b = 0; b < kMatrixBetTypes; ++b) {
    const BrowserKey* k = FindBrowserKey(BrowserCommand::BetType, b);
    ASSERT_NE(k, nullptr) << b;
    EXPECT_EQ(k->does, BetTypeButtonText(b));
  }
  EXPECT_EQ(TipWithKey("次のレース", BrowserCommand::NextRace), "次のレース (PageDown)");
  EXPECT_EQ(TipWithKey("馬単", BrowserCommand::BetType, MatrixColumnOf(BetType::Umatan)), "馬単 (4)");
  EXPECT_EQ(TipWithKey("x", BrowserCommand::BetType, 9), "x");
  // The matrix's cursor has a key per direction; Enter and Space act on its
  // cell, and the enlarging moved to Ctrl+Enter to make way.
  for (CursorMove move : {CursorMove::Up, CursorMove::Down, CursorMove::Left, CursorMove::Right}) {
    const BrowserKey* k = FindBrowserKey(BrowserCommand::MoveCell, static_cast<int>(move));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->scope, KeyScope::Matrix);
    if (move != CursorMove::Up) {
      EXPECT_EQ(k->argument, static_cast<int>(move));
    }
  }
  std::set<std::string_view> pick;
  for (const BrowserKey& k : BrowserKeyTable()) {
    if (k.command == BrowserCommand::PickCell) pick.insert(k.keys);
  }
  EXPECT_EQ(pick, (std::set<std::string_view>{"Return", "Enter", "Space"}));
  EXPECT_EQ(FindBrowserKey(BrowserCommand::Enlarge)->keys, "Ctrl+Return");
  EXPECT_EQ(TipWithKey("3連の軸馬", BrowserCommand::ContextMenu), "3連の軸馬 (Menu / Shift+F10)");
}

TEST(BrowserKeys, RaceAndMeetingStepsStopAtTheEnds) {
  KaisaiRecord meeting = velmora::test::OiMeeting();
  meeting.RaceNo = 3;
  OddsBrowserState state;
  EXPECT_FALSE(StepRace(state, meeting, -1));
  EXPECT_EQ(state.raceNo, 1);
  const std::pair<int, int> steps[] = {{1, 2}, {1, 3}, {1, 3}, {-1, 2}, {0, 2}};
  for (const auto& [delta, race] : steps) {
    StepRace(state, meeting, delta);
    EXPECT_EQ(state.raceNo, race) << delta;
  }
  // Meetings without a date are stepped over; the race falls back to 1
  // where the next meeting has fewer races.
  std::array<KaisaiRecord, 3> table{meeting, KaisaiRecord{}, velmora::test::OiMeeting()};
  table[2].RaceNo = 12;
  state.raceNo = 3;
  EXPECT_TRUE(StepMeeting(state, table, 1));
  EXPECT_EQ(state.Kaisai, 2);
  EXPECT_EQ(state.raceNo, 3);
  EXPECT_FALSE(StepMeeting(state, table, 1));
  state.raceNo = 9;
  EXPECT_TRUE(StepMeeting(state, table, -1));
  EXPECT_EQ(state.Kaisai, 0);
  EXPECT_EQ(state.raceNo, 1);
  EXPECT_FALSE(StepMeeting(state, table, -1));
  EXPECT_FALSE(StepMeeting(state, std::span<const KaisaiRecord>(table.data(), 1), 1));
}

TEST(BrowserKeys, MarksGoToTheHighlightedHorseAsClicksWould) {
  const RaceData race = test::MakeRace(8);
  OddsBrowserState state;
  WheelMinus(state, race);  // the highlight on row 2: horse 2
  ASSERT_EQ(state.HighlightPos[1], 1);
  EXPECT_TRUE(MarkHighlighted(state, race, kAxisMark));
  EXPECT_EQ(state.Marks[1], kAxisMark);
  EXPECT_TRUE(MarkHighlighted(state, race, kMarkA));  // a mark replaces the other
  EXPECT_EQ(state.Marks[1], kMarkA);
  EXPECT_TRUE(MarkHighlighted(state, race, kMarkA));  // the same key takes it back
  EXPECT_EQ(state.Marks[1], kNoMark);
  // The highlight follows a sort: the mark goes to the horse under it.
  MarkHighlighted(state, race, kAxisMark);
  SortHorses(state, race, HorseSortKey::Win);
  SortHorses(state, race, HorseSortKey::Win);  // descending: horse 8 first
  WheelMinus(state, race);
  const int horse = state.HorseOrder[static_cast<std::size_t>(state.HighlightPos[1])];
  EXPECT_TRUE(MarkHighlighted(state, race, kAxisMark));
  EXPECT_EQ(state.Marks[static_cast<std::size_t>(horse)], kAxisMark);
  EXPECT_EQ(std::count(state.Marks.begin(), state.Marks.end(), kAxisMark), 1) << "軸 is held by one horse";
  EXPECT_FALSE(MarkHighlighted(state, race, kNoMark));
  // The enlarged matrix covers the grid: no marks, as for clicks.
  SetEnlarged(state, true);
  EXPECT_FALSE(MarkHighlighted(state, race, kMarkB));
}

TEST(BrowserKeys, EscapeShrinksTheMatrixFirstThenClosesTheMovementView) {
  OddsBrowserState state;
  SetEnlarged(state, true);
  EXPECT_EQ(Escape(state, true), EscapeAction::ShrinkMatrix);
  EXPECT_FALSE(state.OddsEnlarged);
  EXPECT_EQ(Escape(state, true), EscapeAction::CloseMovement);
  EXPECT_EQ(Escape(state, false), EscapeAction::Nothing);
  SetShare(state, true);
  EXPECT_TRUE(state.ShareOn);
}

}  // namespace
}  // namespace velmora::windowlogic
