/*
 * Builds the 過去の成績 view of a horse's earlier races. It has a title, a GridSource with a fixed
 * header row and one row per HorseRace in the order given, and a note line. PastRacesText prints
 * the same grid cells as terminal text, so the window and the terminal show identical text.
 * HorseOfGridRow maps a row of the odds browser's horse grid back to a 0-based horse through the
 * state's HorseOrder.
 */
#include "windowlogic/pastraces/PastRaces.h"

#include <algorithm>
#include <array>

#include "core/Text.h"
#include "core/VbNumber.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"

namespace velmora::windowlogic {
namespace {

// Both tables are indexed by column, in the same order as the switch in At.
constexpr std::array<const char*, PastRacesGrid::kColumns> kHeader{"日付", "場", "R", "馬番", "単勝", "人気", "着"};
constexpr std::array<int, PastRacesGrid::kColumns> kWidths{84, 40, 32, 36, 56, 36, 32};

// An unknown value prints as "-".
std::string Optional(const std::optional<std::int32_t>& v) { return v ? std::to_string(*v) : std::string("-"); }

}  // namespace

std::string PastRacesTitle(int horse, std::string_view name) {
  std::string title = "過去の成績  ";
  // A horse of 0 or below gets no circled number.
  if (horse > 0) title += GetCircledNumber(horse) + " ";
  return title + std::string(name);
}

std::string PastRacesMenuText(int horse, std::string_view name) {
  return "過去の成績…  " + GetCircledNumber(horse) + " " + std::string(name);
}

std::optional<int> HorseOfGridRow(const OddsBrowserState& state, const RaceData& race, int row) {
  // Row 0 is the header, and rows past ShownHorses hold no horse.
  if (row < 1 || row > race.ShownHorses()) return std::nullopt;
  const int horse = state.HorseOrder[static_cast<std::size_t>(row - 1)];
  // An order entry outside the browser's range, or a slot without a name on the card, counts as no
  // horse.
  if (horse < 0 || horse >= kBrowserHorses || race.Info.Horse.Name[static_cast<std::size_t>(horse)].empty())
    return std::nullopt;
  return horse;
}

std::string PastRacesNote(const history::HorseHistoryResult& result) {
  if (!result.status.ok) return "過去の成績を読めませんでした（" + result.status.message + "）";
  if (result.races.empty())
    return "記録がありません（オッズ履歴は velmora-cli history update で取り込みます）";
  // With races newest first, back() is the earliest day and front() the latest, giving
  // "3走（2026-11-02～2026-12-01）".
  return std::to_string(result.races.size()) + "走（" + result.races.back().Day + "～" + result.races.front().Day + "）";
}

int PastRacesGrid::ColumnWidth(int column) const {
  // Columns outside the range get width 0.
  return column >= 0 && column < kColumns ? kWidths[static_cast<std::size_t>(column)] : 0;
}

Cell PastRacesGrid::At(int row, int column) const {
  Cell cell;
  // An out-of-range row or column gets a default Cell.
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumns) return cell;
  if (row == 0) {
    cell.text = kHeader[static_cast<std::size_t>(column)];
    cell.back = colors::kLightGreen;
    return cell;
  }
  // Data row r shows races_[r - 1].
  const history::HorseRace& r = races_[static_cast<std::size_t>(row - 1)];
  switch (column) {
    case 0: cell.text = r.Day; break;
    case 1: cell.text = r.CourseName; break;
    case 2: cell.text = std::to_string(r.Race) + "R"; cell.align = Align::Right; break;
    case 3: cell.text = std::to_string(r.Horse); cell.align = Align::Right; break;
    case 4:
      // Win10 is the win odds ×10, so 23 shows "2.3" and 12345 shows "1234.5". The colour comes
      // from the raw ×10 value.
      cell.text = r.Win10 ? FormatFixed(*r.Win10 / 10.0, 1) : std::string("-");
      cell.align = Align::Right;
      if (r.Win10) cell.fore = GetOddsColor(*r.Win10);
      break;
    case 5: cell.text = Optional(r.Popularity); cell.align = Align::Right; break;
    case 6:
      cell.text = Optional(r.Finish);
      cell.align = Align::Right;
      // A win shows red and bold, 2nd or 3rd shows blue, and any other place keeps the default
      // colour.
      if (r.Finish && *r.Finish == 1) {
        cell.fore = colors::kRed;
        cell.bold = true;
      } else if (r.Finish && *r.Finish <= 3) {
        cell.fore = colors::kBlue;
      }
      break;
    default: break;
  }
  return cell;
}

std::string PastRacesText(int horse, std::string_view name, const history::HorseHistoryResult& result) {
  const PastRacesGrid grid(result.races);
  std::array<std::size_t, PastRacesGrid::kColumns> widths{};
  // The first pass takes the widest code page 932 width per column over the header and all data
  // rows, so a full-width character counts 2.
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < PastRacesGrid::kColumns; ++c)
      widths[static_cast<std::size_t>(c)] =
          std::max(widths[static_cast<std::size_t>(c)], text::Cp932Width(grid.At(r, c).text));
  std::string out = PastRacesTitle(horse, name) + "\n";
  // Without races, only the title and the note are printed, with no header row.
  if (!result.races.empty()) {
    for (int r = 0; r < grid.RowCount(); ++r) {
      std::string line;
      for (int c = 0; c < PastRacesGrid::kColumns; ++c) {
        const Cell cell = grid.At(r, c);
        const std::size_t w = widths[static_cast<std::size_t>(c)];
        const std::size_t have = text::Cp932Width(cell.text);
        const std::string pad(w > have ? w - have : 0, ' ');
        if (c > 0) line += "  ";
        // The date and course columns are padded on the right, so they are left-aligned. All other
        // columns are padded on the left.
        line += (c == 0 || c == 1) ? cell.text + pad : pad + cell.text;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
    }
  }
  return out + PastRacesNote(result) + "\n";
}

}  // namespace velmora::windowlogic
