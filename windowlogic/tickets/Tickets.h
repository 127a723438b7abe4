#pragma once
// Tickets (買い目) from a box, a nagashi (流し) or a formation for the
// bracket, pair and three-horse bet types, with each ticket's odds, its
// chance as the win pool sees it and its value, the points (点数), the
// composite odds of the set and stakes that spread a budget so that every
// hit pays about the same. Odds are × 10 as everywhere; numbers are horse
// numbers, or bracket numbers for 枠複 and 枠単.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BetType.h"
#include "windowlogic/oddsbrowser/RaceData.h"
#include "windowlogic/tickets/Harville.h"

namespace velmora::windowlogic {

enum class TicketKind { Box, Nagashi, Formation };

struct TicketRequest {
  BetType Type = BetType::Umaren;
  TicketKind Kind = TicketKind::Box;
  // Box: Sets[0], the numbers boxed.
  // Nagashi: Sets[0] the axes (one; one or two for 3連複 and 3連単), Sets[1] the partners.
  // Formation: one set per place, two (three for the 3連 types).
  std::vector<std::vector<int>> Sets;
  // Nagashi of 枠単, 馬単 and 3連単: the place (1..) of each axis, in the
  // order of Sets[0]; empty puts the axes first (1, then 2).
  std::vector<int> AxisPlaces;
};

struct Ticket {
  std::array<int, 3> Numbers{};  // in ticket order; ascending for the unordered types
  int Size = 0;
  std::int32_t Odds = 0;    // × 10; ワイド its lower odds
  double Chance = 0;        // Harville from the win odds; 0 without win odds
  double Value = 0;         // Chance × odds
  std::int32_t Stake = 0;   // yen, 0 before SpreadStakes
  std::int64_t Payout = 0;  // yen for the stake

  // "1-2-3": the numbers joined by "-".
  std::string Label() const;
};

struct TicketSet {
  BetType Type = BetType::Umaren;
  std::vector<Ticket> Tickets;  // sorted by their numbers, no ticket twice
  // What was left out and why, one line each: "3番 取消", "1-2-3 発売なし".
  std::vector<std::string> LeftOut;
  // A request that makes no sense (wrong count of sets, a number outside the
  // field); no tickets then.
  std::string Error;
  double CompositeOdds = 0;  // 1 / Σ (1 / odds); 0 without tickets
  // After SpreadStakes.
  std::int64_t Budget = 0;
  std::int64_t Spent = 0;
  std::int64_t LowestPayout = 0;
  std::int64_t HighestPayout = 0;
  std::string StakeProblem;  // why no stakes were set ("予算が足りません ...")

  int Points() const { return static_cast<int>(Tickets.size()); }
};

// 2 or 3: the numbers of one ticket of the type; 0 for 単勝 and 複勝.
int TicketSize(BetType type);
bool IsOrdered(BetType type);  // 枠単, 馬単, 3連単
bool IsBracket(BetType type);  // 枠複, 枠単
// The names the tickets take: 枠複 枠単 馬複 馬単 ワイド 3連複 3連単 (also
// 枠連, 馬連, 三連複, 三連単, ﾜｲﾄﾞ and the full-width ３); none for another text.
std::optional<BetType> TicketTypeFromName(std::string_view name);
// 枠複 .. 3連単 as above.
std::string TicketTypeName(BetType type);

// Each running horse's win chance as the win pool sees it: 1 / win odds,
// normalised over the horses that run and have win odds. Index h - 1.
WinChances WinPoolChances(const RaceData& race);

// The tickets of a request on the race's odds: horses that are scratched,
// and tickets whose odds are not sold or out, are left out and said.
TicketSet BuildTickets(const RaceData& race, const TicketRequest& request);

// Stakes in ¥100 units for a budget: every ticket at least ¥100, together
// at most the budget; the lowest payout as high as the units allow, then
// what is left of the budget a unit at a time to the tickets paying least.
// A budget below ¥100 a ticket sets no stakes and says so.
void SpreadStakes(TicketSet& set, std::int64_t budget);

}  // namespace velmora::windowlogic
