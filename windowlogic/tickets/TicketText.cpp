/*
 * Formats ticket sets as text: odds stored ×10 with one decimal, values with two decimals, and yen
 * with thousands separators. TicketListText right-aligns its columns by code page 932 width and
 * adds the stake columns only once Spent is positive. TicketCsv always writes all five fields and
 * leaves the stake fields empty until stakes are set.
 */
#include "windowlogic/tickets/TicketText.h"

#include "core/Text.h"
#include "core/VbNumber.h"

namespace velmora::windowlogic {
namespace {

std::string Grouped(std::int64_t v) {
  // Works on the magnitude and then restores the sign. "1234567" gets commas at positions 4 and
  // then 1, giving "1,234,567".
  std::string digits = std::to_string(v < 0 ? -v : v);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return v < 0 ? "-" + digits : digits;
}

// Right-aligned in `width` columns (code page 932 bytes: a full-width character takes two).
std::string Padded(const std::string& s, std::size_t width) {
  const std::size_t w = text::Cp932Width(s);
  // Text at or over the width is returned unpadded, which widens its line.
  return w >= width ? s : std::string(width - w, ' ') + s;
}

}  // namespace

// 123 gives "12.3".
std::string TicketOddsText(std::int32_t odds) { return FormatFixed(odds / 10.0, 1); }

// A value of 0 or below means there is no chance to weigh.
std::string TicketValueText(double value) { return value > 0 ? FormatFixed(value, 2) : std::string("-"); }

std::string YenText(std::int64_t yen) { return yen == 0 ? std::string() : Grouped(yen) + "円"; }

std::optional<Rgb> TicketValueColor(double value) {
  if (value >= 1.0) return Rgb{255, 0, 0};
  // From 0.75 up to just below 1.0, and at 0 or below, there is no colour.
  if (value > 0 && value < 0.75) return Rgb{128, 128, 128};
  return std::nullopt;
}

std::string TicketSummary(const TicketSet& set) {
  std::string s = "点数 " + std::to_string(set.Points()) + "  合成オッズ " + FormatFixed(set.CompositeOdds, 1);
  // The stake figures appear only once stakes have been spread, when Spent is positive.
  if (set.Spent > 0)
    s += "  金額 " + YenText(set.Spent) + "  払戻 " + YenText(set.LowestPayout) + "～" + YenText(set.HighestPayout);
  return s;
}

std::string TicketListText(const TicketSet& set) {
  std::string s = Padded("組番", 8) + "  " + Padded("オッズ", 7);
  if (set.Spent > 0) s += "  " + Padded("金額", 9) + "  " + Padded("払戻", 11);
  s += "  " + Padded("期待値", 5) + "\n";
  for (const Ticket& t : set.Tickets) {
    s += Padded(t.Label(), 8) + "  " + Padded(TicketOddsText(t.Odds), 7);
    if (set.Spent > 0) s += "  " + Padded(YenText(t.Stake), 9) + "  " + Padded(YenText(t.Payout), 11);
    s += "  " + Padded(TicketValueText(t.Value), 5) + "\n";
  }
  s += TicketSummary(set) + "\n";
  // The stake problem line appears only when one is set.
  if (!set.StakeProblem.empty()) s += set.StakeProblem + "\n";
  for (const std::string& line : set.LeftOut) s += "対象外: " + line + "\n";
  return s;
}

std::string TicketCsv(const TicketSet& set) {
  std::string csv = "組番,オッズ,金額,払戻,期待値\r\n";
  for (const Ticket& t : set.Tickets) {
    // Unstaked rows keep empty fields, so every row has five fields.
    csv += t.Label() + "," + TicketOddsText(t.Odds) + "," + (t.Stake > 0 ? std::to_string(t.Stake) : "") + "," +
           (t.Stake > 0 ? std::to_string(t.Payout) : "") + "," + (t.Value > 0 ? FormatFixed(t.Value, 2) : "") + "\r\n";
  }
  return csv;
}

}  // namespace velmora::windowlogic
