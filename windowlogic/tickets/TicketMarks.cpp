/*
 * Turns the browser's per-horse marks into a TicketRequest. Holding collects, sorted and without
 * duplicates, the horse numbers or brackets that carry any of the wanted marks. RequestFromMarks
 * chooses which of those lists form the sets for box, nagashi or formation. The remaining
 * functions build the panel text and window title, and map a matrix button to a bet type.
 */
#include "windowlogic/tickets/TicketMarks.h"

#include <algorithm>

#include "core/clsHorseRace.h"
#include "windowlogic/oddsbrowser/RaceHeader.h"

namespace velmora::windowlogic {
namespace {

// The horses holding one of the marks, as horse numbers or their brackets.
std::vector<int> Holding(const PerBrowserHorse<std::int32_t>& marks, const RaceData& race, bool brackets,
                         std::initializer_list<std::int32_t> wanted) {
  const clsHorseRace codes;
  const int n = race.ShownHorses();
  std::vector<int> out;
  for (int h = 1; h <= n; ++h) {
    // marks is indexed by horse number - 1, and only horses up to ShownHorses are looked at.
    if (std::find(wanted.begin(), wanted.end(), marks[static_cast<std::size_t>(h - 1)]) == wanted.end()) continue;
    const std::int32_t waku = race.Info.Horse.Waku[static_cast<std::size_t>(h - 1)];
    // The card's bracket is used when positive; otherwise clsHorseRace computes it from the horse
    // number and n.
    const int number = !brackets ? h : waku > 0 ? waku : codes.GetWaku(h, n);
    // Two marked horses in one bracket add that bracket once.
    if (std::find(out.begin(), out.end(), number) == out.end()) out.push_back(number);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TicketRequest RequestFromMarks(const PerBrowserHorse<std::int32_t>& marks, const RaceData& race, BetType type,
                               TicketKind kind) {
  const bool b = IsBracket(type);
  TicketRequest r{type, kind, {}, {}};
  const auto axis = Holding(marks, race, b, {kAxisMark});
  // The lists are cumulative: each also holds the horses of the marks before it.
  const auto axisA = Holding(marks, race, b, {kAxisMark, kMarkA});
  const auto all = Holding(marks, race, b, {kAxisMark, kMarkA, kMarkB});
  switch (kind) {
    case TicketKind::Box:
      r.Sets = {all};
      break;
    case TicketKind::Nagashi:
      // The nagashi partners leave out the axis horses.
      r.Sets = {axis, Holding(marks, race, b, {kMarkA, kMarkB})};
      break;
    case TicketKind::Formation:
      // A three-number formation uses ◎ / ◎▲ / ◎▲×, and two-number types drop the ◎-only set.
      r.Sets = TicketSize(type) == 3 ? std::vector<std::vector<int>>{axis, axisA, all}
                                     : std::vector<std::vector<int>>{axisA, all};
      break;
  }
  return r;
}

std::string MarksMeaning(BetType type, TicketKind kind) {
  // Bracket types append "の枠" after the marks.
  const std::string what = IsBracket(type) ? "の枠" : "";
  switch (kind) {
    case TicketKind::Box:
      return "ボックス: ◎ ▲ ×" + what;
    case TicketKind::Nagashi:
      return "流し: 軸 ◎" + what + " → 相手 ▲ ×" + what;
    case TicketKind::Formation:
      if (TicketSize(type) == 3) return "フォーメーション: 1着 ◎ / 2着 ◎▲ / 3着 ◎▲×";
      return std::string(IsOrdered(type) ? "フォーメーション: 1着 ◎▲ / 2着 ◎▲×" : "フォーメーション: ◎▲ / ◎▲×") + what;
  }
  return {};
}

std::string TicketsTitle(const KaisaiRecord& meeting, int race) {
  std::string title = "買い目  " + clsHorseRace().GetCourse(meeting.Course) + RaceNumberText(race);
  const std::string name = RaceNameText(meeting, race);
  // An empty race name leaves the title with no trailing blanks.
  return name.empty() ? title : title + "  " + name;
}

BetType TicketTypeOfButton(int button) {
  // A button outside the matrix falls back to 3連単.
  return button >= 0 && button < kMatrixBetTypes ? BetTypeOfMatrixColumn(button) : BetType::Sanrentan;
}

}  // namespace velmora::windowlogic
