/*
 * Turns a RaceMovement into a MovementChart: LinePoints maps each running horse's snapshots to
 * minutes since midnight and log10 odds, StyleLines sets widths, dots and dashes once all lines
 * are known, and the axes are fitted to the points. The odds axis's top comes from OddsCeiling, so
 * PutBeyondOnTheEdge must run after that axis exists to move higher points onto it. The hover
 * helpers work on the finished chart.
 */
#include "windowlogic/movement/MovementChart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/RaceHeader.h"

namespace velmora::windowlogic {
namespace {

// When more 1-2-5 steps than this lie between the axis ends, only the powers of ten are kept.
constexpr int kMaxOddsTicks = 10;
constexpr int kMaxTimeSteps = 8;
constexpr double kMinTimeSpan = 10;  // minutes: one snapshot still gets an axis to stand on
constexpr std::array<int, 12> kMinuteSteps{1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360};
constexpr double kFenceSpreads = 1.5;    // the outlier fence: upper quartile + 1.5 × (upper − lower)
constexpr double kLowestFence = 2.0;     // log10(100): no horse below 100倍 is a long shot
constexpr std::size_t kFenceHorses = 4;  // fewer horses have no quartiles to speak of

std::string LineLabel(const HorseMovement& horse, std::int32_t mark) {
  std::string label = HorseLabel(horse);
  if (mark != kNoMark) label += " " + MarkSymbol(mark);
  return label;
}

// The 1-2-5 value at step i: 1, 2, 5, 10, 20, 50, ...
double Step125(int i) {
  static constexpr std::array<double, 3> kMantissa{1, 2, 5};
  // Integer division picks the decade: i = 4 gives 2 × 10¹ = 20, and i = 6 gives 1 × 10² = 100.
  return kMantissa[static_cast<std::size_t>(i % 3)] * std::pow(10.0, i / 3);
}

std::string OddsLabel(double odds) { return FormatFixed(odds, 0); }

std::vector<ChartPoint> LinePoints(const RaceMovement& movement, const HorseMovement& horse, DateTime midnight) {
  std::vector<ChartPoint> points;
  const std::size_t n = std::min(movement.Snapshots.size(), horse.Points.size());
  for (std::size_t s = 0; s < n; ++s) {
    const std::int32_t win = horse.Points[s].Win;
    const DateTime time = movement.Snapshots[s].Time;
    // A win value not above zero, or a snapshot without a time, leaves no point; a kept point
    // still records its snapshot index s.
    if (win <= 0 || time.IsEmpty()) continue;
    // Whole seconds, as the snapshots were stamped.
    const double minutes = std::round((time.Serial() - midnight.Serial()) * 86400.0) / 60.0;
    points.push_back(ChartPoint{minutes, std::log10(win / 10.0), win, time, s});
  }
  return points;
}

// The value at fraction p of sorted values, between neighbours.
double Quantile(const std::vector<double>& sorted, double p) {
  // Needs at least one value; OddsCeiling passes four or more. With 11 values, p = 0.25 gives at =
  // 2.5, halfway between the third and fourth.
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// Points above the odds axis go onto its top edge; the newest of each line
// gets its odds written there.
void PutBeyondOnTheEdge(MovementChart& chart) {
  // The margin keeps a point lying exactly at the axis top, after log10 rounding, from counting as
  // beyond.
  const double top = chart.Odds.Max + 1e-9;
  for (std::size_t l = 0; l < chart.Lines.size(); ++l) {
    ChartLine& line = chart.Lines[l];
    const ChartPoint* newest = nullptr;
    for (ChartPoint& p : line.Points) {
      if (p.Y <= top) continue;
      p.Y = chart.Odds.Max;
      p.Beyond = true;
      newest = &p;
    }
    if (newest == nullptr) continue;
    // Points are oldest first, so newest is the last one beyond; each labelled line takes the next
    // row.
    const int row = static_cast<int>(chart.EdgeLabels.size());
    chart.EdgeLabels.push_back(
        EdgeLabel{l, newest->X, GetCircledNumber(line.Horse) + FormatFixed(newest->Odds / 10.0, 1), row});
  }
}

void StyleLines(std::vector<ChartLine>& lines, bool anyMarked) {
  for (ChartLine& line : lines) {
    if (anyMarked) {
      line.Width = line.Marked ? chartstyle::kMarkedWidth : chartstyle::kFadedWidth;
      line.Alpha = line.Marked ? 255 : chartstyle::kFadedAlpha;
    }
    line.Dots = line.Marked || line.Points.size() < 2;
  }
  // Same bracket, same colour: every horse after the first is dashed.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // Colours are compared, not brackets, so two brackets that both fall back to kNoBracket also
      // dash the later line.
      if (lines[j].Color == lines[i].Color) {
        lines[i].Dashed = true;
        break;
      }
    }
  }
}

}  // namespace

Rgb LineColor(int bracket) {
  if (bracket == 1) return chartstyle::kBracket1Line;
  if (bracket == 5) return chartstyle::kBracket5Line;
  const auto colours = GetBracketColors(bracket);
  // A bracket for which GetBracketColors gives nothing draws in kNoBracket.
  return colours ? colours->back : chartstyle::kNoBracket;
}

std::string HorseLabel(const HorseMovement& horse) {
  return GetCircledNumber(horse.Horse) + (text::CodePointCount(horse.Name) > 9 ? text::Narrow(horse.Name) : horse.Name);
}

ChartAxis OddsAxis(double low, double high) {
  low = std::max(low, 1.0);
  high = std::max(high, low);
  // Whole decades (steps 0, 3, 6, ... are the powers of ten): most races
  // share a scale, so a race change seldom moves the axis, which makes the
  // chart lay out every label and line again.
  int first = 0;
  while (Step125(first + 3) <= low * (1 + 1e-9)) first += 3;
  // At this point first is the largest decade not above low (12 → step 3, 2.3 → step 0); last then
  // grows from the next decade until it reaches high (48 → step 6). The two factors let a low of
  // exactly 10 and a high of exactly 100 keep their own power.
  int last = first + 3;
  while (Step125(last) < high * (1 - 1e-9)) last += 3;
  ChartAxis axis;
  axis.Title = "単勝オッズ（倍）";
  axis.Min = std::log10(Step125(first));
  axis.Max = std::log10(Step125(last));
  // 1.2..2500 runs from step 0 to step 12, which is thirteen values, so only 1, 10, 100, 1000 and
  // 10000 are kept.
  const bool thin = last - first + 1 > kMaxOddsTicks;
  for (int i = first; i <= last; ++i) {
    if (thin && i != first && i != last && i % 3 != 0) continue;
    axis.Ticks.push_back(ChartTick{std::log10(Step125(i)), OddsLabel(Step125(i))});
  }
  return axis;
}

std::int32_t OddsCeiling(std::vector<std::int32_t> horseHighs) {
  std::erase_if(horseHighs, [](std::int32_t odds) { return odds <= 0; });
  if (horseHighs.empty()) return 0;
  std::sort(horseHighs.begin(), horseHighs.end());
  if (horseHighs.size() < kFenceHorses) return horseHighs.back();
  std::vector<double> logs;
  logs.reserve(horseHighs.size());
  for (std::int32_t odds : horseHighs) logs.push_back(std::log10(odds / 10.0));
  const double lower = Quantile(logs, 0.25);
  const double upper = Quantile(logs, 0.75);
  // Worked case: highs of 2.3 to 60 and 2600 (11 horses) give log10 quartiles of 0.822 and 1.586,
  // so the fence is 2.732 (about 540倍); 2600 falls outside and the ceiling is 600. The floor of
  // 2.0 keeps a tight field's 99倍 inside.
  const double fence = std::max(upper + kFenceSpreads * (upper - lower), kLowestFence) + 1e-9;
  std::int32_t ceiling = horseHighs.front();
  for (std::size_t i = 0; i < horseHighs.size(); ++i) {
    if (logs[i] <= fence) ceiling = horseHighs[i];
  }
  return ceiling;
}

ChartAxis TimeAxis(double first, double last) {
  last = std::max(last, first);
  // One snapshot or a short run gets ten minutes centred on it: 780..788 becomes 779..789.
  if (last - first < kMinTimeSpan) {
    const double middle = (first + last) / 2;
    first = middle - kMinTimeSpan / 2;
    last = middle + kMinTimeSpan / 2;
  }
  int step = kMinuteSteps.back();
  for (int s : kMinuteSteps) {
    // Counts the steps from the rounded-down start to the rounded-up end. For 779..789, s = 1
    // needs 10 and s = 2 needs 395 − 389 = 6, so the step is 2. If no step fits, 360 stays.
    if (std::ceil(last / s) - std::floor(first / s) <= kMaxTimeSteps) {
      step = s;
      break;
    }
  }
  ChartAxis axis;
  axis.Title = "時刻";
  axis.Min = std::floor(first / step) * step;
  axis.Max = std::max(std::ceil(last / step) * step, axis.Min + step);
  for (double m = axis.Min; m <= axis.Max + 1e-9; m += step) {
    // Minutes past 1440 wrap, so 1445 is labelled 00:05.
    const int minuteOfDay = static_cast<int>(std::lround(m)) % 1440;
    axis.Ticks.push_back(ChartTick{m, FormatHm(DateTime::FromTime(minuteOfDay / 60, minuteOfDay % 60))});
  }
  return axis;
}

MovementChart BuildMovementChart(const RaceMovement& movement, const PerBrowserHorse<std::int32_t>& marks) {
  MovementChart chart;
  chart.Problems = movement.Problems;
  const auto firstTimed = std::find_if(movement.Snapshots.begin(), movement.Snapshots.end(),
                                       [](const MovementSnapshot& s) { return !s.Time.IsEmpty(); });
  if (firstTimed != movement.Snapshots.end()) {
    const DateTime midnight = firstTimed->Time.DatePart();
    bool anyMarked = false;
    for (const HorseMovement& horse : movement.Horses) {
      if (horse.Out || horse.Horse < 1) continue;
      std::vector<ChartPoint> points = LinePoints(movement, horse, midnight);
      if (points.empty()) continue;
      // Marks cover only horses 1..kBrowserHorses; a higher number counts as unmarked.
      const std::int32_t mark =
          horse.Horse <= kBrowserHorses ? marks[static_cast<std::size_t>(horse.Horse - 1)] : std::int32_t{kNoMark};
      ChartLine line;
      line.Horse = horse.Horse;
      line.Label = LineLabel(horse, mark);
      line.Marked = mark != kNoMark;
      line.Color = LineColor(horse.Bracket);
      line.Points = std::move(points);
      anyMarked = anyMarked || line.Marked;
      chart.Lines.push_back(std::move(line));
    }
    StyleLines(chart.Lines, anyMarked);
  }
  // With no timed snapshot, or no horse with a value, Lines stays empty; Problems are still passed
  // on.
  if (chart.Lines.empty()) {
    chart.Message = kNoMovementText;
    return chart;
  }
  double xLow = chart.Lines.front().Points.front().X;
  double xHigh = xLow;
  std::int32_t oddsLow = chart.Lines.front().Points.front().Odds;
  std::vector<std::int32_t> horseHighs;
  horseHighs.reserve(chart.Lines.size());
  for (const ChartLine& line : chart.Lines) {
    std::int32_t high = 0;
    for (const ChartPoint& p : line.Points) {
      xLow = std::min(xLow, p.X);
      xHigh = std::max(xHigh, p.X);
      oddsLow = std::min(oddsLow, p.Odds);
      high = std::max(high, p.Odds);
    }
    horseHighs.push_back(high);
  }
  chart.Time = TimeAxis(xLow, xHigh);
  // Values are × 10, hence the division; the axis covers the lowest point up to the ceiling, not
  // up to the highest point.
  chart.Odds = OddsAxis(oddsLow / 10.0, OddsCeiling(std::move(horseHighs)) / 10.0);
  PutBeyondOnTheEdge(chart);
  return chart;
}

std::optional<std::size_t> NearestPoint(const ChartLine& line, double x) {
  if (line.Points.empty()) return std::nullopt;
  std::size_t best = 0;
  for (std::size_t i = 1; i < line.Points.size(); ++i) {
    // Only a strictly nearer point replaces the current one, so of two points equally far from x
    // the earlier is kept.
    if (std::abs(line.Points[i].X - x) < std::abs(line.Points[best].X - x)) best = i;
  }
  return best;
}

std::optional<ChartHit> PointNear(const MovementChart& chart, double mouseX, double mouseY, double reach,
                                  const ToScreen& toScreen) {
  std::optional<ChartHit> hit;
  double best = reach * reach;
  for (std::size_t l = 0; l < chart.Lines.size(); ++l) {
    const std::vector<ChartPoint>& points = chart.Lines[l].Points;
    for (std::size_t p = 0; p < points.size(); ++p) {
      const auto [x, y] = toScreen(points[p].X, points[p].Y);
      const double d = (x - mouseX) * (x - mouseX) + (y - mouseY) * (y - mouseY);
      // Squared distances are compared with reach², so a point exactly at reach still counts; on a
      // tie the later point (later line or snapshot) wins.
      if (d > best) continue;
      best = d;
      hit = ChartHit{l, p};
    }
  }
  return hit;
}

std::string HoverText(const ChartLine& line, const ChartPoint& point) {
  return line.Label + "  " + FormatHm(point.Time) + "  " + FormatFixed(point.Odds / 10.0, 1) + "倍";
}

std::string MovementTitle(const KaisaiRecord& meeting, int race) {
  std::string title = "オッズ推移  " + clsHorseRace().GetCourse(meeting.Course) + RaceNumberText(race);
  const std::string name = RaceNameText(meeting, race);
  // A race without a name leaves the title at the course and race number.
  return name.empty() ? title : title + "  " + name;
}

PerBrowserHorse<bool> SharpFallFlags(const RaceMovement& movement) {
  PerBrowserHorse<bool> flags{};
  for (const HorseMovement& horse : movement.Horses) {
    // Scratched horses and numbers outside 1..kBrowserHorses get no flag.
    if (horse.SharpFall && !horse.Out && horse.Horse >= 1 && horse.Horse <= kBrowserHorses)
      flags[static_cast<std::size_t>(horse.Horse - 1)] = true;
  }
  return flags;
}

}  // namespace velmora::windowlogic
