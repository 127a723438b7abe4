/*
 * Builds the horse table's cells on demand from an OddsBrowserState and a RaceData that the grid
 * only references, so both must outlive it and edits to them show on the next At call. Only the
 * popularity ranks are worked out up front, in the constructor. At maps a table row to a horse
 * through HorseOrder, asks HorseText for the text, then colours the bracket, highlight, scratched
 * and sharp-fall cells. Column widths scale linearly from their 9-point sizes.
 */
#include "windowlogic/oddsbrowser/HorseGrid.h"

#include "core/Text.h"
#include "core/VbNumber.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

constexpr std::array<int, kHorseGridColumns> kWidthsAt9{25, 25, 25, 30, 30, 30, 120, 35, 95, 80, 25, 50, 70};
constexpr std::array<const char*, kHorseGridColumns> kHeaders{
    "軸", "(a)", "(b)", "枠", "馬", "着", "馬名", "性齢", "騎手 [kg]", "馬体重 [kg]", "印", "単勝", "複勝"};

// Narrows the name and pads it with spaces to a CP932 width of 11, then appends the handicap held
// in tenths: 560 gives "56.0". A name 11 or more wide gets no padding.
std::string JockeyText(const std::string& jockey, std::int32_t hande) {
  std::string out = text::Narrow(jockey);
  const std::size_t width = text::Cp932Width(out);
  if (width < 11) out.append(11 - width, ' ');
  return out + FormatFixed(hande / 10.0, 1);
}

}  // namespace

HorseGrid::HorseGrid(const OddsBrowserState& state, const RaceData& race, int fontPoints)
    : state_(state), race_(race), fontPoints_(fontPoints) {
  // OddsMode 1 ranks by converted odds, any other mode by win odds. The ranks are fixed here, so
  // changing the mode later needs a new grid.
  PerBrowserHorse<std::int32_t> keys{};
  for (int h = 0; h < kBrowserHorses; ++h)
    keys[static_cast<std::size_t>(h)] =
        state.OddsMode == 1 ? race.Converted.ConvOdds[static_cast<std::size_t>(h)] : race.Win(h);
  ranks_ = PopularityRanks(keys, race.ShownHorses());
}

int HorseGrid::ColumnWidth(int column) const {
  if (column < 0 || column >= kHorseGridColumns) return 0;
  // Integer division truncates: at 7 points the 120-wide name column becomes 7 * 120 / 9 = 93.
  return fontPoints_ * kWidthsAt9[static_cast<std::size_t>(column)] / 9;
}

std::string HorseGrid::HeaderText(int column, std::int32_t oddsMode) {
  if (column == kColWin && oddsMode == 1) return "単勝(馬)";
  if (column < 0 || column >= kHorseGridColumns) return {};
  return kHeaders[static_cast<std::size_t>(column)];
}

std::string HorseGrid::SortIndicator(int column, const OddsBrowserState& state) {
  // HorseSort 0 means unsorted; 1 gives the ascending mark and any other value the descending one,
  // only on the column last sorted by.
  if (state.HorseSort == 0 || column != state.HorseSortColumn) return {};
  return state.HorseSort == 1 ? "△" : "▽";
}

std::string HorseGrid::FinishText(std::int32_t cyaku) {
  if (cyaku > 0) return std::to_string(cyaku);
  switch (cyaku) {
    case kCyakuTorikeshi:
      return "取消";
    case kCyakuJogai:
      return "除外";
    case kCyakuChushi:
      return "中止";
    case kCyakuShikkaku:
      return "失格";
    default:
      return {};
  }
}

std::string HorseGrid::WeightText(std::int32_t weight, std::int32_t change) {
  std::string out = std::to_string(weight) + " (";
  if (change == kFirstWeighing) return out + "初)";
  if (change == 0) return out + "±0 )";
  return out + (change > 0 ? "+" : "") + std::to_string(change) + " )";
}

Cell HorseGrid::At(int row, int column) const {
  Cell cell;
  if (row < 0 || row >= RowCount() || column < 0 || column >= kHorseGridColumns) return cell;
  const bool leftAligned = column == kColName || column == kColWin;
  cell.align = leftAligned ? Align::Left : Align::Center;
  if (row == 0) {
    cell.text = HeaderText(column, state_.OddsMode) + SortIndicator(column, state_);
    return cell;
  }
  // Row 0 is the header, so data row r shows the horse at HorseOrder[r - 1]; h is 0-based and h +
  // 1 is the horse number.
  const int h = state_.HorseOrder[static_cast<std::size_t>(row - 1)];
  cell.text = HorseText(h, column);
  if (column == kColBracket) {
    if (auto c = GetBracketColors(codes_.GetWaku(h + 1, race_.FieldSize))) {
      cell.back = c->back;
      cell.fore = c->fore;
    }
  } else if (column >= kColNumber && column <= kColMark) {
    // The highlight stops at the weight column, so 印 is never highlighted. On the highlighted row
    // it wins over the scratched grey, which covers columns 4 to 10.
    const bool highlighted = row - 1 == state_.HighlightPos[1] && column <= kColWeight;
    if (highlighted)
      cell.back = colors::kHighlight;
    else if (race_.Win(h) == kOddsOut)
      cell.back = colors::kLightGrey;
  } else if (column == kColWin && sharpFalls_[static_cast<std::size_t>(h)] && race_.Win(h) > 0) {
    cell.back = colors::kSharpFall;
  }
  return cell;
}

std::string HorseGrid::HorseText(int h, int column) const {
  const auto i = static_cast<std::size_t>(h);
  const HorseInfo& info = race_.Info.Horse;
  const std::int32_t mark = state_.Marks[i];
  switch (column) {
    case kColAxis:
    case kColMarkA:
    case kColMarkB:
      // One mark value per horse drives all three columns: column k shows a symbol only when the
      // mark equals k + 1, so at most one is filled, while 印 always shows the mark's symbol.
      return mark == column + 1 ? MarkSymbol(mark) : std::string();
    case kColBracket:
      return std::to_string(codes_.GetWaku(h + 1, race_.FieldSize));
    case kColNumber:
      return std::to_string(h + 1);
    case kColFinish:
      return FinishText(race_.Result.Cyaku[i]);
    case kColName:
      return text::CodePointCount(info.Name[i]) > 9 ? text::Narrow(info.Name[i]) : info.Name[i];
    case kColSexAge:
      return info.Sex[i];
    case kColJockey:
      return JockeyText(info.Jockey[i], info.Hande[i]);
    case kColWeight:
      return WeightText(info.Weight1[i], info.Weight2[i]);
    case kColMark:
      return MarkSymbol(mark);
    case kColWin:
      return WinText(h);
    default:
      return PlaceText(h);
  }
}

std::string HorseGrid::WinText(int h) const {
  const auto i = static_cast<std::size_t>(h);
  const std::int32_t w = race_.Win(h);
  // A negative win figure means the horse is out; PlaceText tests the same figure, so both odds
  // columns read 取消 together.
  if (w < 0) return "取消";
  if (state_.ShareOn) {
    const float s = state_.OddsMode == 1 ? race_.Converted.ConvShare[i] : OddsShare(w, kHorseGridRate);
    return "  " + FormatOddsCell(0, 6, s);
  }
  const std::int32_t x = state_.OddsMode == 1 ? race_.Converted.ConvOdds[i] : w;
  // Ranks are 0-based, so the favourite shows ①, followed by the odds in five characters.
  return GetCircledNumber(ranks_[i] + 1) + " " + FormatOddsCell(x, 5, 0);
}

std::string HorseGrid::PlaceText(int h) const {
  if (race_.Win(h) < 0) return "取消";
  if (state_.ShareOn) return FormatOddsCell(0, 6, OddsShare(race_.PlaceLower(h), kHorseGridRate));
  return FormatOddsCell(race_.PlaceLower(h), 5, 0) + "～" + FormatOddsCell(race_.PlaceUpper(h), 5, 0);
}

}  // namespace velmora::windowlogic
