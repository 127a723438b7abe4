#include "tools/spat4sim/SimDay.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/spat4sim/SimNames.h"
#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {
namespace {

std::uint64_t DayKey(DateTime date) {
  CivilDateTime c = date.ToCivil();
  return static_cast<std::uint64_t>(c.year * 10000 + c.month * 100 + c.day);
}

int MeetingCount(SimRandom& rng) {
  int roll = rng.Below(100);
  return roll < 60 ? 1 : (roll < 85 ? 2 : 3);
}

std::vector<int> PickCourses(SimRandom& rng, int count) {
  std::vector<int> codes;
  for (const auto& c : SimNames::Courses()) codes.push_back(c.code);
  for (int i = static_cast<int>(codes.size()) - 1; i > 0; --i) {
    std::swap(codes[static_cast<std::size_t>(i)], codes[static_cast<std::size_t>(rng.Below(i + 1))]);
  }
  codes.resize(static_cast<std::size_t>(count));
  std::sort(codes.begin(), codes.end());
  return codes;
}

SimRunner MakeRunner(SimRandom& rng, int number, const std::vector<std::string>& names,
                     const std::vector<std::string>& jockeys) {
  SimRunner r;
  r.number = number;
  r.name = SimNames::HorseName(rng, names);
  static const std::array<const char*, 3> kSex = {"牡", "牝", "セ"};
  int sexRoll = rng.Below(10);
  r.sexAge = std::string(kSex[static_cast<std::size_t>(sexRoll < 6 ? 0 : (sexRoll < 9 ? 1 : 2))]) +
             std::to_string(rng.Between(3, 8));
  r.carriedTenths = 510 + 5 * rng.Between(0, 12);
  do {
    r.jockey = SimNames::Jockey(rng);
  } while (std::find(jockeys.begin(), jockeys.end(), r.jockey) != jockeys.end());
  r.bodyWeight = rng.Between(420, 530);
  r.firstWeighing = rng.Chance(5);
  r.weightChange = r.firstWeighing ? 0 : 2 * rng.Between(-6, 6);
  double u = rng.Unit();
  r.strength = 0.3 + 4.0 * u * u;
  return r;
}

std::vector<SimRunner> MakeField(SimRandom& rng) {
  int size = rng.Chance(15) ? 9 : rng.Between(8, 16);
  std::vector<SimRunner> field;
  std::vector<std::string> names;
  std::vector<std::string> jockeys;
  for (int n = 1; n <= size; ++n) {
    field.push_back(MakeRunner(rng, n, names, jockeys));
    field.back().bracket = BracketOf(n, size);
    names.push_back(field.back().name);
    jockeys.push_back(field.back().jockey);
  }
  if (rng.Chance(12)) {
    field[static_cast<std::size_t>(rng.Below(size))].scratch = "取消";
  } else if (rng.Chance(3)) {
    field[static_cast<std::size_t>(rng.Below(size))].scratch = "除外";
  }
  return field;
}

SimRace MakeRace(std::uint64_t seed, const SimCourse& course, int number, int count, DateTime postTime) {
  SimRandom rng(seed);
  SimRace race;
  race.number = number;
  race.postTime = postTime;
  race.name = SimNames::RaceName(rng, number, count);
  race.conditions = SimNames::Conditions(rng);
  race.distance = rng.Pick(course.distances);
  race.runners = MakeField(rng);
  return race;
}

SimMeeting MakeMeeting(std::uint64_t seed, const SimCourse& course, DateTime date) {
  SimRandom rng(seed);
  SimMeeting m;
  m.courseCode = course.code;
  m.courseName = course.name;
  m.night = rng.Chance(course.nightPercent);
  m.kai = rng.Between(1, 18);
  m.nichi = rng.Between(1, 5);
  int count = rng.Between(10, 12);
  // Whole minutes, so that post times carry no rounding drift.
  int minute = m.night ? 14 * 60 + 30 + 5 * rng.Between(0, 8) : 10 * 60 + 20 + 5 * rng.Between(0, 4);
  for (int r = 1; r <= count; ++r) {
    DateTime post = date.AddMinutes(minute);
    m.races.push_back(MakeRace(SimRandom::Mix(seed, static_cast<std::uint64_t>(r)), course, r, count, post));
    minute += 5 * rng.Between(5, 7);
  }
  return m;
}

}  // namespace

SimDay SimDay::Generate(std::uint64_t seed, DateTime date) {
  SimDay day;
  day.date_ = date.DatePart();
  day.seed_ = seed;
  std::uint64_t base = SimRandom::Mix(seed, DayKey(day.date_));
  SimRandom rng(base);
  for (int code : PickCourses(rng, MeetingCount(rng))) {
    const SimCourse* course = SimNames::Course(code);
    day.meetings_.push_back(MakeMeeting(SimRandom::Mix(base, static_cast<std::uint64_t>(code)), *course, day.date_));
  }
  return day;
}

const SimMeeting* SimDay::Meeting(int index) const {
  if (index < 0 || index >= static_cast<int>(meetings_.size())) return nullptr;
  return &meetings_[static_cast<std::size_t>(index)];
}

const SimMeeting* SimDay::MeetingAtCourse(int courseCode) const {
  for (const auto& m : meetings_) {
    if (m.courseCode == courseCode) return &m;
  }
  return nullptr;
}

SaleState SimDay::StateOf(const SimRace& race, DateTime now) {
  if (now < race.postTime) return SaleState::OnSale;
  if (now < race.postTime.AddMinutes(kMinutesToFinal)) return SaleState::Closed;
  return SaleState::Final;
}

int BracketOf(int number, int fieldSize) {
  static const std::array<const char*, 10> kPatterns = {
      "123456788",      "1234567788",      "12345667788",      "123455667788",      "1234455667788",
      "12334455667788", "122334455667788", "1122334455667788", "11223344556677888", "112233445566777888"};
  if (number < 1 || number > fieldSize || fieldSize > 18) return 0;
  if (fieldSize <= 8) return number;
  return kPatterns[static_cast<std::size_t>(fieldSize - 9)][number - 1] - '0';
}

}  // namespace velmora::spat4sim
