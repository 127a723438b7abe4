#pragma once
// The records of a simulated racing day: meetings, their races and each
// race's field. Page renderers read them; nothing here knows HTML.

#include <string>
#include <vector>

#include "core/DateTime.h"

namespace velmora::spat4sim {

// Sales of a race as the meeting page shows them.
enum class SaleState {
  OnSale,  // 発売中: before post time
  Closed,  // 締切: after post time, result not yet final
  Final,   // 確 定: the result is official
};

struct SimRunner {
  int number = 0;         // 馬番, 1-based
  int bracket = 0;        // 枠番 for the listed field size
  std::string name;       // horse name
  std::string sexAge;     // "牡4", "牝3", "セ6"
  int carriedTenths = 0;  // weight carried in tenths of a kilogram (54.0 kg = 540)
  std::string jockey;
  int bodyWeight = 0;          // kg
  int weightChange = 0;        // kg against the last race
  bool firstWeighing = false;  // 初: no last race to compare with
  std::string scratch;         // empty when running, else "取消" or "除外"
  double strength = 1.0;       // relative winning chance; odds and results follow it

  bool IsScratched() const { return !scratch.empty(); }
};

struct SimRace {
  int number = 0;                  // race number within the meeting
  DateTime postTime;               // date plus time of day
  std::string name;                // race name: no lower-case letters, no markup characters
  std::string conditions;          // "サラ系3歳以上"
  int distance = 0;                // metres, dirt
  std::vector<SimRunner> runners;  // by horse number, scratched ones included
  // The long-shot race of a day generated with one (SimDay::Generate): its
  // market always carries a rank outsider at about these win odds (0: by
  // seed, as every other race), and these horses pass the post first, in
  // this order, before the rest is drawn from the strengths.
  double outsiderOdds = 0;
  std::vector<int> firstHome;

  int FieldSize() const { return static_cast<int>(runners.size()); }
  int Starters() const;
  const SimRunner* Runner(int horse) const;
};

struct SimMeeting {
  int courseCode = 0;          // 56 浦和, 57 船橋, 61 大井, 62 川崎
  std::string courseName;      // "大井"
  int kai = 0;                 // 第N回
  int nichi = 0;               // 第N日
  bool night = false;          // night racing (first race in the afternoon)
  std::vector<SimRace> races;  // race r at index r - 1

  const SimRace* Race(int raceNo) const;
};

}  // namespace velmora::spat4sim
