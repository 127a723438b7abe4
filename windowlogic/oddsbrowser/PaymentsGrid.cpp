/*
 * Turns a race result into the payouts grid's rows and answers the grid's cell and width queries.
 * The constructor walks the kinds in table order and each kind's payment slots, keeping a slot
 * only when it holds a payment whose first horse is above zero. Each kept slot becomes a row of
 * kind, combination text and yen amount. At serves row 0 as the header and row n as stored row n −
 * 1.
 */
#include "windowlogic/oddsbrowser/PaymentsGrid.h"

#include <array>

#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

enum class Combo { Single, Plain, Pair, Arrow, Triple, ArrowTriple };

struct KindSpec {
  const char* kind;
  BetType type;
  Combo combo;
};

// The table's order is the grid's row order. A kind's slots come out one after another, so a dead
// heat's rows sit together and merge.
constexpr std::array<KindSpec, 9> kKinds{{
    {"単勝", BetType::Tan, Combo::Single},
    {"複勝", BetType::Fuku, Combo::Single},
    {"枠連", BetType::Wakufuku, Combo::Plain},
    {"枠単", BetType::Wakutan, Combo::Plain},
    {"馬　連", BetType::Umaren, Combo::Pair},
    {"馬　単", BetType::Umatan, Combo::Arrow},
    {"ワイド", BetType::Wide, Combo::Pair},
    {"三連複", BetType::Sanrenpuku, Combo::Triple},
    {"三連単", BetType::Sanrentan, Combo::ArrowTriple},
}};

// Right-aligns a number to two places: 3 gives " 3", 11 gives "11".
std::string R2(std::int32_t n) { return clsCommon::TrimRight(std::to_string(n), 2); }

std::string CombinationText(const Payment& p, Combo combo) {
  switch (combo) {
    case Combo::Single:
      return R2(p.Uma1);
    case Combo::Plain:
      return std::to_string(p.Uma1) + "-" + std::to_string(p.Uma2);
    case Combo::Pair:
      return R2(p.Uma1) + "-" + R2(p.Uma2);
    case Combo::Arrow:
      return R2(p.Uma1) + "→" + R2(p.Uma2);
    case Combo::Triple:
      return R2(p.Uma1) + "-" + R2(p.Uma2) + "-" + R2(p.Uma3);
    case Combo::ArrowTriple:
      break;
  }
  // ArrowTriple breaks out of the switch and lands here: 3, 11, 5 gives " 3→11→ 5".
  return R2(p.Uma1) + "→" + R2(p.Uma2) + "→" + R2(p.Uma3);
}

// The amount as the grid shows it: the money text's backslash is the yen
// sign of the Japanese code page, which Unicode keeps apart.
std::string YenText(const clsHorseRace& codes, std::int32_t amount) {
  std::string text = codes.money(amount);
  if (const auto at = text.find('\\'); at != std::string::npos) text.replace(at, 1, "¥");
  return text;
}

}  // namespace

PaymentsGrid::PaymentsGrid(const RaceResult& result, int fontPoints) : fontPoints_(fontPoints) {
  const clsHorseRace codes;
  for (const KindSpec& k : kKinds) {
    for (int s = 0; s < RaceResult::SlotCount(k.type); ++s) {
      const Payment* p = result.Slot(k.type, s);
      // An empty slot or horse 0 adds no row, so a result without payouts leaves just the header.
      if (p && p->Uma1 > 0) rows_.push_back({k.kind, CombinationText(*p, k.combo), YenText(codes, p->Money)});
    }
  }
}

int PaymentsGrid::ColumnWidth(int column) const {
  static constexpr std::array<int, 3> kAt9{45, 70, 70};
  if (column < 0 || column > 2) return 0;
  // Widths are set for 9 points and scaled with integer division: at 11 points column 1 is 11 × 70
  // / 9 = 85.
  return fontPoints_ * kAt9[static_cast<std::size_t>(column)] / 9;
}

Cell PaymentsGrid::At(int row, int column) const {
  static constexpr std::array<const char*, 3> kHeader{"種類", "出目", "払い戻し"};
  Cell cell;
  if (row < 0 || row >= RowCount() || column < 0 || column > 2) return cell;
  if (row == 0) {
    cell.text = kHeader[static_cast<std::size_t>(column)];
    return cell;
  }
  const auto i = static_cast<std::size_t>(row - 1);
  if (column == 1) cell.text = rows_[i].combination;
  if (column == 2) cell.text = rows_[i].money;
  if (column != 0) return cell;
  // Equal kinds one under the other are one merged cell, written in the first.
  if (i > 0 && rows_[i - 1].kind == rows_[i].kind) return cell;
  cell.text = rows_[i].kind;
  // The span grows while the row below the run has the same kind: the dead heat's two 単勝 rows give
  // rowSpan 2 on grid row 1.
  while (i + static_cast<std::size_t>(cell.rowSpan) < rows_.size() &&
         rows_[i + static_cast<std::size_t>(cell.rowSpan)].kind == cell.text)
    ++cell.rowSpan;
  return cell;
}

SidePanels SidePanelLayout(bool swapped, bool titlesRewritten) {
  SidePanels p;
  p.paymentsFirst = swapped;
  p.summaryTitle = "■補助ウィンドウ";
  p.paymentsTitle = titlesRewritten ? "■払い戻し" : "■払戻金";
  return p;
}

}  // namespace velmora::windowlogic
