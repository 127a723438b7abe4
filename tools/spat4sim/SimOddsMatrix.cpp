/*
 * Builds the pair and triple odds tables. Pairs and Triples gather one Column per horse x, each a
 * list of (y, text) cells, and Blocks lays the columns out as HTML tables of at most eight
 * columns. OddsText turns a stored value into odds text, the scratch word, or &nbsp; for kNone. 馬単
 * and 三連単 rows use the plain row header; the other kinds use the nowrap one.
 */
#include "tools/spat4sim/SimOddsMatrix.h"

#include <vector>

#include "tools/spat4sim/SimHtml.h"
#include "tools/spat4sim/SimRaceHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

// With 12 columns, the first block holds columns 0 to 7 and the second columns 8 to 11.
constexpr std::size_t kColumnsPerBlock = 8;

struct Cell {
  int y = 0;
  std::string text;
};

struct Column {
  int x = 0;
  std::vector<Cell> cells;
};

// Values of zero or more are odds; kOut gives the scratch word; kNone, or any other negative
// value, gives a blank cell.
std::string OddsText(const SimRace& race, std::int32_t v, std::initializer_list<int> horses) {
  if (v >= 0) return SimRaceHtml::Odds(v);
  return v == SimOdds::kOut ? SimOddsMatrix::OutText(race, horses) : std::string("&nbsp;");
}

// `rowHeader` opens a row header cell; a column shorter than the block's
// longest is filled with empty header cells that still take the column.
std::string Blocks(const std::vector<Column>& columns, const std::string& rowHeader) {
  std::string b;
  for (std::size_t first = 0; first < columns.size(); first += kColumnsPerBlock) {
    std::size_t last = std::min(columns.size(), first + kColumnsPerBlock);
    // A block has as many rows as its longest column.
    std::size_t rows = 0;
    b += L::Line("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
    std::string head = "<tr align=\"right\">";
    for (std::size_t c = first; c < last; ++c) {
      head += "<th align=\"middle\" bgcolor=\"#ccccff\" colspan=\"2\">" + std::to_string(columns[c].x) + "</th>";
      rows = std::max(rows, columns[c].cells.size());
    }
    b += L::Line(head + "</tr>");
    for (std::size_t k = 0; k < rows; ++k) {
      std::string row = "<tr align=\"right\">";
      for (std::size_t c = first; c < last; ++c) {
        const auto& cells = columns[c].cells;
        if (k < cells.size()) {
          row += rowHeader + std::to_string(cells[k].y) + "</th><td nowrap>" + cells[k].text + "</td>";
        } else {
          // The filler spans both cells of the pair, so the column keeps its width in shorter
          // rows.
          row += "<th colspan=\"2\">&nbsp;</th>";
        }
      }
      b += L::Line(row + "</tr>");
    }
    b += L::Line("</table>");
    b += L::Line("<br>");
  }
  return b;
}

const std::string kHeaderNowrap = "<th nowrap bgcolor=\"#ccccff\">";
const std::string kHeaderPlain = "<th bgcolor=\"#ccccff\">";

}  // namespace

std::string SimOddsMatrix::OutText(const SimRace& race, std::initializer_list<int> horses) {
  for (int h : horses) {
    const SimRunner* r = race.Runner(h);
    // Returns the scratch word of the first listed horse that is scratched, in the order given.
    if (r != nullptr && r->IsScratched()) return r->scratch;
  }
  return "取消";
}

std::string SimOddsMatrix::Pairs(int kind, const SimRace& race, const SimOdds& odds) {
  const int n = race.FieldSize();
  std::vector<Column> columns;
  for (int x = 1; x <= n; ++x) {
    Column col{x, {}};
    // Kind 6 lists every y other than x, and the other kinds only y > x. With 10 runners, 馬連 keeps
    // columns 1 to 9 because column 10 is empty and dropped below, while 馬単 keeps 10 columns of 9
    // cells.
    for (int y = (kind == 6 ? 1 : x + 1); y <= n; ++y) {
      if (y == x) continue;
      std::string text;
      if (kind == 5) text = OddsText(race, odds.Umaren(x, y), {x, y});
      if (kind == 6) text = OddsText(race, odds.Umatan(x, y), {x, y});
      if (kind == 7) {
        std::int32_t lo = odds.WideLower(x, y), hi = odds.WideUpper(x, y);
        // When the lower value is odds, the cell shows "lower-upper"; otherwise it shows the lower
        // value's blank or scratch text.
        text = lo >= 0 ? SimRaceHtml::Odds(lo) + "-" + SimRaceHtml::Odds(hi) : OddsText(race, lo, {x, y});
      }
      col.cells.push_back({y, text});
    }
    if (!col.cells.empty()) columns.push_back(std::move(col));
  }
  return Blocks(columns, kind == 6 ? kHeaderPlain : kHeaderNowrap);
}

std::string SimOddsMatrix::Triples(int kind, const SimRace& race, const SimOdds& odds, int first) {
  const int n = race.FieldSize();
  std::vector<Column> columns;
  for (int x = 1; x <= n; ++x) {
    if (x == first) continue;
    Column col{x, {}};
    // The first horse is skipped as x and as y. With 5 runners and first horse 3, 三連複 gives
    // columns 1 (2, 4, 5), 2 (4, 5) and 4 (5), and drops the empty column 5.
    for (int y = (kind == 9 ? 1 : x + 1); y <= n; ++y) {
      if (y == x || y == first) continue;
      // Any kind other than 8 reads the trifecta table, keyed (first, x, y).
      std::int32_t v = kind == 8 ? odds.Trio(first, x, y) : odds.Trifecta(first, x, y);
      col.cells.push_back({y, OddsText(race, v, {first, x, y})});
    }
    if (!col.cells.empty()) columns.push_back(std::move(col));
  }
  return Blocks(columns, kind == 9 ? kHeaderPlain : kHeaderNowrap);
}

}  // namespace velmora::spat4sim
