#pragma once
// The odds browser's marks as a ticket request: 軸 ◎, (a) ▲ and (b) ×
// mean, by the way of buying
//   ボックス          every marked horse
//   流し              the 軸 to the (a) and (b) horses
//   フォーメーション  2 numbers: ◎▲ / ◎▲×; 3 numbers: ◎ / ◎▲ / ◎▲×
// and for 枠複 and 枠単 the brackets of those horses.

#include <string>

#include "core/KaisaiRecord.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"
#include "windowlogic/tickets/Tickets.h"

namespace velmora::windowlogic {

// The request of a bet type and kind from the marks of the shown race.
TicketRequest RequestFromMarks(const PerBrowserHorse<std::int32_t>& marks, const RaceData& race, BetType type,
                               TicketKind kind);

// What the marks mean for the kind and type, for the panel
// ("流し: 軸 ◎ → 相手 ▲ ×").
std::string MarksMeaning(BetType type, TicketKind kind);

// The window's title: "買い目  浦和1R  <race name>".
std::string TicketsTitle(const KaisaiRecord& meeting, int race);

// The bet type of a matrix button (枠複 .. 3連単).
BetType TicketTypeOfButton(int button);

}  // namespace velmora::windowlogic
