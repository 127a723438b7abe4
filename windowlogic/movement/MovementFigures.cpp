/*
 * Builds each horse's odds-movement figures from a race timeline and its latest odds.
 * ComputeMovement drives the work: it sizes the field with MovementHorses, turns every snapshot
 * into one point per horse, runs ChangeSinceFirst, ChangeRecent and SharpFall on each horse's
 * points against the shared snapshot list, and lastly calls ComputePoolShares on the latest odds
 * with the out flags gathered in that loop. Snapshots and points are parallel vectors with the
 * same indices, and the helpers read only as far as the shorter one. A point takes part only when
 * its win odds are above 0.
 */
#include "windowlogic/movement/MovementFigures.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/clsHorseRace.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"
#include "windowlogic/tickets/Harville.h"

namespace velmora::windowlogic {
namespace {

// Added to every minute bound, so a snapshot exactly at the bound still counts despite floating
// error in the serial times.
constexpr double kMinuteTolerance = 1e-6;

// A win value of 0 or less carries no usable price and is skipped by every figure.
bool Priced(const MovementPoint& p) { return p.Win > 0; }

// Shares normalised to 100 over the horses with a value above 0; all 0 when none has one.
std::vector<double> Normalised(const std::vector<double>& raw) {
  double sum = 0;
  for (double v : raw) sum += v > 0 ? v : 0;
  std::vector<double> out(raw.size(), 0.0);
  // Avoids dividing by zero when no horse has a value. Example: {2, 0, 6} sums to 8 and gives {25,
  // 0, 75}.
  if (sum <= 0) return out;
  for (std::size_t h = 0; h < raw.size(); ++h) out[h] = raw[h] > 0 ? raw[h] / sum * 100.0 : 0.0;
  return out;
}

}  // namespace

std::optional<double> WinChange(std::int32_t from, std::int32_t to) {
  if (from <= 0 || to <= 0) return std::nullopt;
  // Example: from 100 (10.0) to 80 (8.0) gives (80 - 100) / 100 × 100 = -20.
  return (static_cast<double>(to) - from) / from * 100.0;
}

// Serial counts days, so × 1440 turns the difference into minutes.
double MinutesBetween(DateTime a, DateTime b) { return (b.Serial() - a.Serial()) * 1440.0; }

std::optional<double> ChangeSinceFirst(const std::vector<MovementPoint>& points) {
  const auto first = std::find_if(points.begin(), points.end(), Priced);
  const auto last = std::find_if(points.rbegin(), points.rend(), Priced);
  // std::prev(last.base()) is the forward position of the last priced point; when it equals first,
  // only one point is priced.
  if (first == points.end() || first == std::prev(last.base())) return std::nullopt;
  return WinChange(first->Win, last->Win);
}

std::optional<double> ChangeRecent(const std::vector<MovementSnapshot>& snapshots,
                                   const std::vector<MovementPoint>& points, int minutes) {
  // Indices past the shorter vector have no partner, so they are ignored.
  const std::size_t n = std::min(snapshots.size(), points.size());
  if (n < 2) return std::nullopt;
  const DateTime newest = snapshots[n - 1].Time;
  std::optional<std::size_t> from;
  std::optional<std::size_t> to;
  for (std::size_t i = 0; i < n; ++i) {
    // Skips snapshots older than the window and unpriced points; from keeps the first index that
    // qualifies and to keeps the last one.
    if (MinutesBetween(snapshots[i].Time, newest) > minutes + kMinuteTolerance || !Priced(points[i])) continue;
    if (!from) from = i;
    to = i;
  }
  // to is always set whenever from is set, so dereferencing it here is sound.
  if (!from || *from == *to) return std::nullopt;
  return WinChange(points[*from].Win, points[*to].Win);
}

bool SharpFall(const std::vector<MovementSnapshot>& snapshots, const std::vector<MovementPoint>& points,
               const MovementOptions& options) {
  const std::size_t n = std::min(snapshots.size(), points.size());
  // Example: with FallPercent 20, keep is 80; 100 then 80 gives 8000 <= 8000, which is a fall. The
  // 1e-9 absorbs rounding at that exact bound.
  const double keep = 100.0 - options.FallPercent;
  // Pairs each point with every earlier one, not only its neighbour, so a slow run of small drops
  // inside the window still counts.
  for (std::size_t j = 1; j < n; ++j) {
    if (!Priced(points[j])) continue;
    for (std::size_t i = 0; i < j; ++i) {
      if (!Priced(points[i])) continue;
      if (MinutesBetween(snapshots[i].Time, snapshots[j].Time) > options.FallMinutes + kMinuteTolerance) continue;
      // In whole tenths: win(j) × 100 <= win(i) × (100 - FallPercent).
      if (static_cast<double>(points[j].Win) * 100.0 <= static_cast<double>(points[i].Win) * keep + 1e-9) return true;
    }
  }
  return false;
}

std::vector<PoolShares> ComputePoolShares(const RaceOdds& odds, int fieldSize, const std::vector<bool>& out,
                                          double disagreePoints) {
  // Clamped to 0..kBrowserHorses, so a negative field size gives empty results.
  const int n = std::clamp(fieldSize, 0, kBrowserHorses);
  const auto size = static_cast<std::size_t>(n);
  // A horse beyond the size of out counts as running.
  auto runs = [&](int h) {
    return h < n && !(static_cast<std::size_t>(h) < out.size() && out[static_cast<std::size_t>(h)]);
  };

  std::vector<double> win(size, 0.0);
  std::vector<double> quinella(size, 0.0);
  std::vector<double> trifecta(size, 0.0);
  // The quinella pool's pair chances (1 / odds of each priced pair of running horses), and the win chances
  // whose Harville pair chances match them.
  std::vector<std::vector<double>> pairs(size, std::vector<double>(size, 0.0));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      const std::int32_t v = odds.Umaren.Umaren[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      // Odds are × 10, so 50 (5.0) gives a chance of 10 / 50 = 0.2. Cells off the diagonal that
      // belong to running horses and hold odds above 0 are filled; all others stay 0.
      if (a != b && runs(a) && runs(b) && v > 0)
        pairs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 10.0 / v;
    }
  const WinChances fitted = FitWinChancesToPairs(pairs);
  const auto& tri = odds.Sanrentan.Odds;
  for (int h = 0; h < n; ++h) {
    if (!runs(h)) continue;
    const auto i = static_cast<std::size_t>(h);
    if (const std::int32_t v = odds.TanFukuWaku.Tansho[i]; v > 0) win[i] = 10.0 / v;
    quinella[i] = fitted[i];
    for (int b = 0; b < n; ++b) {
      if (b == h || !runs(b)) continue;
      for (int c = 0; c < n; ++c) {
        if (c == h || c == b || !runs(c)) continue;
        const std::int32_t v = tri[i][static_cast<std::size_t>(b)][static_cast<std::size_t>(c)];
        // Adds the horse's chance of finishing first across every ordered pair of other running
        // horses, scaled by kMatrixRate.
        if (v > 0) trifecta[i] += static_cast<double>(kMatrixRate) * 10.0 / v;
      }
    }
  }
  // Each pool is normalised on its own, so the three views share a 0..100 scale before they are
  // compared.
  const std::array<std::vector<double>, 3> pools{Normalised(win), Normalised(quinella), Normalised(trifecta)};
  std::vector<PoolShares> shares(size);
  for (std::size_t h = 0; h < size; ++h) {
    PoolShares& s = shares[h];
    s.Win = pools[0][h];
    s.Quinella = pools[1][h];
    s.Trifecta = pools[2][h];
    double low = 0;
    double high = 0;
    int present = 0;
    for (const auto& pool : pools) {
      if (pool[h] <= 0) continue;
      // The first pool with a value sets both low and high, so a zero from an empty pool never
      // drags low down.
      low = present == 0 ? pool[h] : std::min(low, pool[h]);
      high = present == 0 ? pool[h] : std::max(high, pool[h]);
      ++present;
    }
    // With fewer than two pools there is nothing to compare, so the spread stays 0 and the horse
    // never disagrees.
    s.Spread = present >= 2 ? high - low : 0.0;
    s.Disagrees = present >= 2 && s.Spread >= disagreePoints;
  }
  return shares;
}

int MovementHorses(const RaceTimeline& timeline, const RaceData& latest) {
  if (latest.FieldSize > 0) return std::min(latest.FieldSize, kBrowserHorses);
  int n = 0;
  // A snapshot without odds contributes 0.
  for (const TimelineSnapshot& s : timeline.Snapshots) n = std::max(n, s.Odds ? s.Odds->Tou : 0);
  return n > 0 ? std::min(n, kBrowserHorses) : kBrowserHorses;
}

RaceMovement ComputeMovement(const RaceTimeline& timeline, const RaceData& latest, const MovementOptions& options) {
  RaceMovement m;
  const int n = MovementHorses(timeline, latest);
  for (const TimelineSnapshot& s : timeline.Snapshots) m.Snapshots.push_back({s.Number, s.Time});
  for (const TimelineProblem& p : timeline.Problems) m.Problems.push_back(p.Text());

  std::vector<ConvertedOdds> converted;
  converted.reserve(timeline.Snapshots.size());
  for (const TimelineSnapshot& s : timeline.Snapshots) converted.push_back(ComputeConvertedOdds(s.Odds->Quinella, n));

  // Odds count as present when any win value is nonzero; otherwise the last snapshot stands in for
  // the latest win odds.
  const bool latestOdds = std::any_of(latest.Odds.TanFukuWaku.Tansho.begin(), latest.Odds.TanFukuWaku.Tansho.end(),
                                      [](std::int32_t v) { return v != 0; });
  const clsHorseRace codes;
  std::vector<bool> out(static_cast<std::size_t>(n), false);
  for (int h = 0; h < n; ++h) {
    const auto i = static_cast<std::size_t>(h);
    HorseMovement horse;
    horse.Horse = h + 1;
    horse.Name = latest.Info.Horse.Name[i];
    // Without a bracket on the race card, it is worked out from the horse number and field size.
    horse.Bracket = latest.Info.Horse.Waku[i] > 0 ? latest.Info.Horse.Waku[i] : codes.GetWaku(h + 1, n);
    horse.Points.reserve(timeline.Snapshots.size());
    for (std::size_t k = 0; k < timeline.Snapshots.size(); ++k) {
      const SnapshotOdds& o = *timeline.Snapshots[k].Odds;
      horse.Points.push_back({o.Win[i], o.Place[i][0], o.Place[i][1], converted[k].ConvOdds[i]});
    }
    const std::int32_t lastWin = latestOdds ? latest.Win(h) : horse.Points.empty() ? kNoOdds : horse.Points.back().Win;
    horse.Out = latest.Info.Horse.Scratch[i] == 1 || lastWin == kOddsOut;
    out[i] = horse.Out;
    horse.ChangeSinceFirst = ChangeSinceFirst(horse.Points);
    horse.ChangeRecent = ChangeRecent(m.Snapshots, horse.Points, options.RecentMinutes);
    horse.SharpFall = SharpFall(m.Snapshots, horse.Points, options);
    m.Horses.push_back(std::move(horse));
  }
  // Runs only after the loop, because it needs every horse's out flag.
  const std::vector<PoolShares> pools = ComputePoolShares(latest.Odds, n, out, options.DisagreePoints);
  // pools has n entries, one per horse pushed above, so the indices match.
  for (std::size_t h = 0; h < m.Horses.size(); ++h) m.Horses[h].Pools = pools[h];
  return m;
}

}  // namespace velmora::windowlogic
