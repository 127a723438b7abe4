/*
 * Generates a racing day as pure functions of a seed and a date, with no stored state outside the
 * returned SimDay. The seed is mixed with the date into a base, from which one generator draws the
 * meeting count and the courses. Each meeting then gets its own generator from the base and the
 * course code, and each race gets one from the meeting seed and the race number. Because every
 * level is seeded this way, swapping one race, as Generate does for the long-shot race, leaves
 * every other race's draws unchanged. SimDay then answers lookups, and StateOf derives the sale
 * state from the post time alone.
 */
#include "tools/spat4sim/SimDay.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/spat4sim/SimNames.h"
#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {
namespace {

// Only the calendar date counts, e.g. 2024-05-20 gives 20240520, so the time of day never affects
// the day.
std::uint64_t DayKey(DateTime date) {
  CivilDateTime c = date.ToCivil();
  return static_cast<std::uint64_t>(c.year * 10000 + c.month * 100 + c.day);
}

int MeetingCount(SimRandom& rng) {
  int roll = rng.Below(100);
  // A roll under 60 gives one meeting, under 85 two, and otherwise three.
  return roll < 60 ? 1 : (roll < 85 ? 2 : 3);
}

std::vector<int> PickCourses(SimRandom& rng, int count) {
  std::vector<int> codes;
  for (const auto& c : SimNames::Courses()) codes.push_back(c.code);
  // Shuffles all course codes in place, swapping each position with one at or below it. The first
  // `count` codes are then kept and sorted, so the meetings come out ordered by course code.
  // `count` must not exceed the number of courses.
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
  // A sex roll of 0 to 5 picks 牡, 6 to 8 picks 牝, and 9 picks セ.
  r.sexAge = std::string(kSex[static_cast<std::size_t>(sexRoll < 6 ? 0 : (sexRoll < 9 ? 1 : 2))]) +
             std::to_string(rng.Between(3, 8));
  // Steps of 5 tenths from 51.0 upward.
  r.carriedTenths = 510 + 5 * rng.Between(0, 12);
  // Redraws until the jockey is not already in the field, which keeps jockeys unique within a
  // race.
  do {
    r.jockey = SimNames::Jockey(rng);
  } while (std::find(jockeys.begin(), jockeys.end(), r.jockey) != jockeys.end());
  r.bodyWeight = rng.Between(420, 530);
  r.firstWeighing = rng.Chance(5);
  // A first weighing has no change to show; otherwise the change is always even.
  r.weightChange = r.firstWeighing ? 0 : 2 * rng.Between(-6, 6);
  double u = rng.Unit();
  // Squaring the unit draw pushes most strengths toward the 0.3 floor, leaving only a few strong
  // horses.
  r.strength = 0.3 + 4.0 * u * u;
  return r;
}

std::vector<SimRunner> MakeField(SimRandom& rng) {
  // A separate chance forces 9-runner fields, so the 9-runner bracket layout turns up often.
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
  // At most one horse per field is scratched, with either 取消 or 除外.
  if (rng.Chance(12)) {
    field[static_cast<std::size_t>(rng.Below(size))].scratch = "取消";
  } else if (rng.Chance(3)) {
    field[static_cast<std::size_t>(rng.Below(size))].scratch = "除外";
  }
  return field;
}

SimRace MakeRace(std::uint64_t seed, const SimCourse& course, int number, int count, DateTime postTime) {
  // A fresh generator per race makes its contents depend only on its own seed, not on the races
  // drawn before it.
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

SimRace SimDay::MakeLongShotRace(std::uint64_t seed, int number, DateTime postTime) {
  // Nine full-width characters, most of them voiced (the widest glyphs), and
  // names of ten and more that the program narrows to half-width form.
  static const std::array<const char*, 16> kNames{
      "ザッツグッドジョブ",   "ビッグバンブギウギ", "ジュエリーガーデン",     "ゴールデンブリッジ",
      "ギャラクシーダイバー", "ゴージャスドラゴン", "パッションズダイバーズ", "ボンバーガーディアン",
      "ブルーベリーゼリー",   "ダンディーズボーイ", "グッドバイザッパー",     "ジャンボジェットギグ",
      "ベゴニアガーベラズ",   "ズバットドンピシャ", "デンジャラスゾーン",     "バブルガムダンサーズ"};
  static const std::array<const char*, 4> kLongJockeys{"五十嵐冬樹", "勅使河原翔", "長谷部龍也", "宇都宮光輝"};
  // Draws from its own stream derived from the seed, so the random fields here do not depend on
  // the race it replaces.
  SimRandom rng(SimRandom::Mix(seed, 0x4C6F6E67ULL));
  SimRace race;
  race.number = number;
  race.postTime = postTime;
  race.name = "C3(一)";
  race.conditions = "サラ系3歳以上";
  race.distance = 1600;
  std::vector<std::string> names;
  std::vector<std::string> jockeys;
  for (int n = 1; n <= 16; ++n) {
    // MakeRunner still provides the random fields; names, weights, jockeys for horses 1, 5, 9 and
    // 13, and strengths are overwritten below.
    SimRunner r = MakeRunner(rng, n, names, jockeys);
    r.name = kNames[static_cast<std::size_t>(n - 1)];
    // Horses 1, 5, 9 and 13 give n/4 values of 0 to 3 and take the four long jockey names in
    // order.
    if (n % 4 == 1) r.jockey = kLongJockeys[static_cast<std::size_t>(n / 4)];
    r.bracket = BracketOf(n, 16);
    // Horses 3, 6, 9, 12 and 15 carry 60.5, and horses 5, 10 and 15 weigh 598.
    r.carriedTenths = n % 3 == 0 ? 605 : r.carriedTenths;
    r.bodyWeight = n % 5 == 0 ? 598 : r.bodyWeight;
    r.firstWeighing = n == 2;
    // Horse 2 is a first weighing with no change; other even numbers gain 24 and odd numbers lose
    // 18.
    r.weightChange = n == 2 ? 0 : (n % 2 == 0 ? 24 : -18);
    // A floor of 1.0 keeps every other runner well above the three long shots set below.
    r.strength = std::max(r.strength, 1.0);
    names.push_back(r.name);
    jockeys.push_back(r.jockey);
    race.runners.push_back(r);
  }
  race.runners[static_cast<std::size_t>(kLongShotScratches[0] - 1)].scratch = "取消";
  race.runners[static_cast<std::size_t>(kLongShotScratches[1] - 1)].scratch = "除外";
  // The outsider is the weakest starter; the other two trail the field by far.
  race.runners[static_cast<std::size_t>(kLongShots[0] - 1)].strength = 0.001;
  race.runners[static_cast<std::size_t>(kLongShots[1] - 1)].strength = 0.008;
  race.runners[static_cast<std::size_t>(kLongShots[2] - 1)].strength = 0.009;
  race.outsiderOdds = 2546.0;
  // The finishing order is fixed to the long shots, outsider first: 16, 9, then 3.
  race.firstHome.assign(kLongShots.begin(), kLongShots.end());
  return race;
}

SimDay SimDay::Generate(std::uint64_t seed, DateTime date, bool longShotRace) {
  SimDay day;
  day.date_ = date.DatePart();
  day.seed_ = seed;
  std::uint64_t base = SimRandom::Mix(seed, DayKey(day.date_));
  SimRandom rng(base);
  for (int code : PickCourses(rng, MeetingCount(rng))) {
    const SimCourse* course = SimNames::Course(code);
    day.meetings_.push_back(MakeMeeting(SimRandom::Mix(base, static_cast<std::uint64_t>(code)), *course, day.date_));
  }
  // Replaces the first race while keeping its number and post time; a day without meetings or
  // races is left as it is.
  if (longShotRace && !day.meetings_.empty() && !day.meetings_[0].races.empty()) {
    SimRace& first = day.meetings_[0].races[0];
    first = MakeLongShotRace(base, first.number, first.postTime);
  }
  return day;
}

const SimMeeting* SimDay::Meeting(int index) const {
  // Returns nullptr for a negative index or one past the end.
  if (index < 0 || index >= static_cast<int>(meetings_.size())) return nullptr;
  return &meetings_[static_cast<std::size_t>(index)];
}

const SimMeeting* SimDay::MeetingAtCourse(int courseCode) const {
  for (const auto& m : meetings_) {
    // Courses come from a shuffle of distinct codes, so at most one meeting matches.
    if (m.courseCode == courseCode) return &m;
  }
  return nullptr;
}

SaleState SimDay::StateOf(const SimRace& race, DateTime now) {
  // Exactly at post time the race is already Closed, and exactly kMinutesToFinal minutes later it
  // is Final.
  if (now < race.postTime) return SaleState::OnSale;
  if (now < race.postTime.AddMinutes(kMinutesToFinal)) return SaleState::Closed;
  return SaleState::Final;
}

int BracketOf(int number, int fieldSize) {
  static const std::array<const char*, 10> kPatterns = {
      "123456788",      "1234567788",      "12345667788",      "123455667788",      "1234455667788",
      "12334455667788", "122334455667788", "1122334455667788", "11223344556677888", "112233445566777888"};
  // Fields of 8 or fewer give each horse its own bracket. Fields of 9 to 18 read the digit at the
  // horse's position in the pattern for that size, e.g. horse 9 of 9 reads the last character of
  // "123456788" and gets 8.
  if (number < 1 || number > fieldSize || fieldSize > 18) return 0;
  if (fieldSize <= 8) return number;
  return kPatterns[static_cast<std::size_t>(fieldSize - 9)][number - 1] - '0';
}

}  // namespace velmora::spat4sim
