#pragma once
// The texts of a ticket set as the panel, the clipboard, the tool and the
// CSV file show them. UTF-8; the file's code page 932 and its writing are
// the caller's.

#include <string>

#include "windowlogic/Cell.h"
#include "windowlogic/tickets/Tickets.h"

namespace velmora::windowlogic {

// "12.3" for odds × 10.
std::string TicketOddsText(std::int32_t odds);
// "0.94"; "-" without a chance to weigh.
std::string TicketValueText(double value);
// "1,230円"; "" for 0.
std::string YenText(std::int64_t yen);
// The colour of a value: red when the ticket pays more than the win pool
// implies (1.00 and above), grey below 0.75; none between.
std::optional<Rgb> TicketValueColor(double value);

// "点数 12  合成オッズ 3.4", then with stakes "  金額 10,000円  払戻 9,800円～12,300円".
std::string TicketSummary(const TicketSet& set);

// One line per ticket ("1-2-3  12.3  300円  3,690円  0.94"), the summary,
// and the lines left out; for the clipboard and the terminal.
std::string TicketListText(const TicketSet& set);

// 組番,オッズ,金額,払戻,期待値 and a row per ticket, lines ended by CR LF;
// 金額 and 払戻 are empty before stakes are set.
std::string TicketCsv(const TicketSet& set);

}  // namespace velmora::windowlogic
