// The data cells of the odds matrix: one bet type's odds for a pair of
// horses (and the axis horse for the 3連 types).
#include <array>

#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"

namespace velmora::windowlogic {
namespace {

std::size_t Ix(int i) { return static_cast<std::size_t>(i); }

}  // namespace

std::string OddsMatrix::ShareOrOdds(std::int32_t value, int width) const {
  if (state_.ShareOn) return FormatOddsCell(0, 6, OddsShare(value, kMatrixRate));
  return FormatOddsCell(value, width, 0);
}

Cell OddsMatrix::BetCell(int betType, int c, int r) const {
  const RaceOdds& o = race_.Odds;
  const int bc = codes_.GetWaku(c + 1, race_.FieldSize);
  const int br = codes_.GetWaku(r + 1, race_.FieldSize);
  const int a = state_.AxisHorse;
  std::int32_t v = kNoOdds;
  std::string prefix;
  Cell cell;
  if (betType <= kWakutan && (bc < 1 || br < 1)) {
    // No brackets in a field of unknown size: there is no value to show.
    cell.back = colors::kLightGrey;
    return cell;
  }
  switch (betType) {
    case kWakuren:
      v = o.TanFukuWaku.Wakuren[Ix(bc - 1)][Ix(br - 1)];
      prefix = std::to_string(bc) + "-" + std::to_string(br) + " ";
      break;
    case kWakutan:
      v = o.TanFukuWaku.Wakutan[Ix(bc - 1)][Ix(br - 1)];
      prefix = std::to_string(bc) + ">" + std::to_string(br) + " ";
      break;
    case kUmaren:
      v = o.Umaren.Umaren[Ix(c)][Ix(r)];
      break;
    case kUmatan:
      v = o.Umatan.Umatan[Ix(c)][Ix(r)];
      break;
    case kWide:
      v = o.Wide.Lower[Ix(c)][Ix(r)];
      break;
    case kSanrenpuku:
      v = o.Sanrenpuku.Odds[Ix(a)][Ix(c)][Ix(r)];
      prefix = GetCircledNumber(a + 1) + " ";
      break;
    default:
      v = o.Sanrentan.Odds[Ix(a)][Ix(c)][Ix(r)];
      prefix = GetCircledNumber(a + 1) + " ";
      break;
  }
  if (v < 0) {
    cell.text = v == kOddsOut ? "取消" : "【" + std::to_string(c + 1) + "】";
    cell.back = colors::kLightGrey;
    cell.fore = colors::kBlack;
    return cell;
  }
  cell.fore = GetOddsColor(v);
  if (betType == kWide && !state_.ShareOn) {
    cell.text = FormatOddsCell(v, 6, 0) + "～" + FormatOddsCell(o.Wide.Upper[Ix(c)][Ix(r)], 6, 0);
  } else {
    cell.text = prefix + ShareOrOdds(v, betType <= kWakutan ? 5 : 6);
  }
  return cell;
}

}  // namespace velmora::windowlogic
