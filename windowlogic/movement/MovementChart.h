#pragma once
// What the odds browser's movement view draws for a race: one line per
// running horse of its win odds over the odds snapshots, the two axes with
// their round ticks and labels, each line's label and the hover texts. The
// view only copies these values into its chart.
//
// The axes are plain numbers so that every label is decided here:
//   x  minutes from the midnight before the first snapshot (labels "13:40");
//   y  log10 of the win odds, ticks on the 1-2-5 sequence (labels "1", "2",
//      "5", "10", ...), so equal ratios of odds are equal distances.
//
// The odds axis ends where the field ends, not where its longest shot
// does: one horse at 2600 would otherwise press every other line into a
// band at the bottom. Each horse counts with its highest odds; the usual
// outlier fence of those (in log10: the upper quartile plus 1.5 times the
// spread between the quartiles, and never below 100) decides which horses
// the axis must hold, and the axis runs up to the decade above the highest
// of them. A point beyond it is drawn on the plot's top edge, and each horse
// that has such points gets its odds written there (EdgeLabel).
//
// Line colours are the bracket colours of the horse grid, except the two
// that a white plot would swallow: bracket 1 (white) draws in a mid grey and
// bracket 5 (yellow) in a darker gold. (A white line over a wider dark one
// would keep the white, but the second line of each costs a fifth of the
// chart's drawing at every race change.) The second horse of a bracket is
// dashed. When the user has marked horses (◎ ▲ ×), their lines are drawn
// thick and every other line faded. Lines are one pixel wide otherwise:
// a wider line is stroked as an outline and filled, several times the cost
// of a thin one at every race change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "windowlogic/Cell.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"

namespace velmora::windowlogic {

namespace chartstyle {
inline constexpr double kLineWidth = 1.0;    // no horse marked
inline constexpr double kMarkedWidth = 3.0;  // a marked horse
inline constexpr double kFadedWidth = 1.0;   // the others while some horse is marked
inline constexpr std::uint8_t kFadedAlpha = 150;  // still readable for the yellow and pink brackets
inline constexpr Rgb kBracket1Line{150, 150, 150};  // white
inline constexpr Rgb kBracket5Line{215, 190, 0};    // yellow
inline constexpr Rgb kNoBracket{96, 96, 96};
}  // namespace chartstyle

struct ChartPoint {
  double X = 0;           // minutes
  double Y = 0;           // log10(odds); the top of the odds axis for a point beyond it
  std::int32_t Odds = 0;  // win odds × 10 (the point's own, also beyond the axis)
  DateTime Time;
  std::size_t Snapshot = 0;  // index into RaceMovement::Snapshots
  bool Beyond = false;       // above the odds axis: drawn on its top edge
};

struct ChartLine {
  int Horse = 0;      // 1..
  std::string Label;  // "①ウマ1", with the mark symbol after it when marked
  bool Marked = false;
  Rgb Color;
  std::uint8_t Alpha = 255;
  double Width = chartstyle::kLineWidth;
  bool Dashed = false;
  // A dot on every point: on the marked horses' lines, and on a line of one
  // point (which draws nothing otherwise).
  bool Dots = false;
  std::vector<ChartPoint> Points;  // snapshots with a win value, oldest first
};

struct ChartTick {
  double Value = 0;
  std::string Label;
  friend bool operator==(const ChartTick&, const ChartTick&) = default;
};

struct ChartAxis {
  std::string Title;
  double Min = 0;
  double Max = 1;
  std::vector<ChartTick> Ticks;  // ascending, the first at Min and the last at Max
  friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

// The odds of a long shot written on the plot's top edge, over the newest
// of its points that lie beyond the odds axis: "⑫2600.0".
struct EdgeLabel {
  std::size_t Line = 0;  // index into MovementChart::Lines
  double X = 0;          // minutes: the point's place
  std::string Text;
  int Row = 0;  // 0 right under the edge, 1 below it, ...: the labels never cover each other
};

struct MovementChart {
  std::vector<ChartLine> Lines;  // in horse order
  ChartAxis Time;
  ChartAxis Odds;
  std::vector<EdgeLabel> EdgeLabels;  // in line order
  // Shown instead of the chart when there is nothing to draw.
  std::string Message;
  // The snapshots that could not be read, as the reader names them.
  std::vector<std::string> Problems;
  bool Empty() const { return Lines.empty(); }
};

inline constexpr const char* kNoMovementText = "オッズ推移はまだありません";

// "①ウマ1": the circled number and the name (narrowed beyond nine
// characters, as the horse grid does).
std::string HorseLabel(const HorseMovement& horse);

// The colour of a bracket's lines (and of its piece in the key).
Rgb LineColor(int bracket);

// The chart of a race for the browser's marks (per horse index, 0 none).
MovementChart BuildMovementChart(const RaceMovement& movement, const PerBrowserHorse<std::int32_t>& marks);

// The point of the line nearest to x; none for a line without points.
std::optional<std::size_t> NearestPoint(const ChartLine& line, double x);

// The point under the mouse: of all lines' points, the one nearest to the
// mouse at (mouseX, mouseY) on screen, if it lies within `reach` pixels.
// (Thin lines are hard to hit exactly; a point near the mouse is enough.)
struct ChartHit {
  std::size_t Line = 0;
  std::size_t Point = 0;
};
using ToScreen = std::function<std::pair<double, double>(double x, double y)>;
std::optional<ChartHit> PointNear(const MovementChart& chart, double mouseX, double mouseY, double reach,
                                  const ToScreen& toScreen);
// "①ウマ1  13:42  5.6倍"
std::string HoverText(const ChartLine& line, const ChartPoint& point);

// The 1-2-5 values over whole decades, from the largest power of ten not
// above `low` to the smallest not below `high` (odds, at least 1: 1 to 100,
// 1 to 1000, 10 to 1000 ...), so that races share a scale; beyond ten
// ticks only the powers of ten are labelled.
ChartAxis OddsAxis(double low, double high);
// The highest odds (× 10) the odds axis must hold, of each horse's highest
// odds (× 10): the highest of them within the outlier fence above. With
// fewer than four horses every one counts.
std::int32_t OddsCeiling(std::vector<std::int32_t> horseHighs);
// Round steps of minutes (1, 2, 5, 10, 15, 30, 60 ...) covering first..last
// (at least ten minutes around them) in at most eight steps.
ChartAxis TimeAxis(double first, double last);

// The view's title: "オッズ推移  大井5R  レース名".
std::string MovementTitle(const KaisaiRecord& meeting, int race);

// The horses whose win odds fell sharply, per horse index, for the horse grid.
PerBrowserHorse<bool> SharpFallFlags(const RaceMovement& movement);

}  // namespace velmora::windowlogic
