/*
 * Builds a race's model from deterministic keys. The day's seed, its date and the course code give
 * a meeting key, and mixing in the race number gives the race key that seeds the market. Weather
 * and going come from the meeting key alone, so every race of a meeting shares them. The result is
 * drawn from the race key mixed with 1, against the market's pools at post time.
 */
#include "tools/spat4sim/SimRaceModel.h"

#include "tools/spat4sim/SimRandom.h"
#include "tools/spat4sim/SimResultModel.h"

namespace velmora::spat4sim {
namespace {

// Keeps the race keys apart from the numbers that made the day itself.
constexpr std::uint64_t kSalt = 0x5350415434524143ull;

std::uint64_t MeetingKey(const SimDay& day, const SimMeeting& meeting) {
  CivilDateTime c = day.Date().ToCivil();
  // 2024-05-20 gives 20240520, so each date yields a distinct key before the course code is mixed
  // in.
  auto dayKey = static_cast<std::uint64_t>(c.year * 10000 + c.month * 100 + c.day);
  return SimRandom::Mix(SimRandom::Mix(day.Seed() ^ kSalt, dayKey), static_cast<std::uint64_t>(meeting.courseCode));
}

// The meeting's weather and going; wet weather makes the going heavier.
void DrawConditions(std::uint64_t meetingKey, int& weather, int& going) {
  SimRandom rng(SimRandom::Mix(meetingKey, 0));
  int w = rng.Below(100);
  // Of 100 equal draws: 0–49 give weather 1, 50–79 give 2, 80–87 give 4, 88–95 give 3, 96–97 give
  // 6 and 98–99 give 5; codes 3 and above count as wet below.
  weather = w < 50 ? 1 : w < 80 ? 2 : w < 88 ? 4 : w < 96 ? 3 : w < 98 ? 6 : 5;
  int g = rng.Below(100);
  bool wet = weather >= 3;
  // Wet weather gives going 2 to 4, never 1; for example g = 50 gives going 3 when wet and 1 when
  // dry.
  going = wet ? (g < 30 ? 2 : g < 70 ? 3 : 4) : (g < 60 ? 1 : g < 85 ? 2 : g < 95 ? 3 : 4);
}

}  // namespace

// key_ must stay declared before market_ in the class, because members initialise in declaration
// order and market_ is built from key_.
SimRaceModel::SimRaceModel(const SimDay& day, int meetingIndex, const SimMeeting& meeting, const SimRace& race)
    : day_(&day),
      meeting_(&meeting),
      race_(&race),
      meetingIndex_(meetingIndex),
      key_(SimRandom::Mix(MeetingKey(day, meeting), static_cast<std::uint64_t>(race.number))),
      market_(race, key_) {
  DrawConditions(MeetingKey(day, meeting), weather_, going_);
}

// Returns nullopt when the meeting index has no meeting or that meeting has no race of this
// number.
std::optional<SimRaceModel> SimRaceModel::At(const SimDay& day, int meetingIndex, int raceNo) {
  const SimMeeting* m = day.Meeting(meetingIndex);
  const SimRace* r = m ? m->Race(raceNo) : nullptr;
  if (r == nullptr) return std::nullopt;
  return SimRaceModel(day, meetingIndex, *m, *r);
}

// Takes the first meeting with the course code; if that meeting lacks the race, later meetings are
// not searched.
std::optional<SimRaceModel> SimRaceModel::ForCourse(const SimDay& day, int courseCode, int raceNo) {
  for (int i = 0; i < static_cast<int>(day.Meetings().size()); ++i) {
    if (day.Meetings()[static_cast<std::size_t>(i)].courseCode == courseCode) return At(day, i, raceNo);
  }
  return std::nullopt;
}

SimResult SimRaceModel::Result() const {
  return SimResultModel::Decide(*race_, SimRandom::Mix(key_, 1), market_.PoolsAt(race_->postTime), weather_, going_);
}

}  // namespace velmora::spat4sim
