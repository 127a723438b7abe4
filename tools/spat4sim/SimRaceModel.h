#pragma once
// Everything the site knows about one race of the simulated day beyond its
// card: its market (odds at any moment) and its official result, with the
// meeting's weather and going. Pages render from it, and tests of the
// program compare what the program read against it:
//
//   auto race = SimRaceModel::ForCourse(sim.Day(), 61, 5);   // 大井 5R
//   SimOdds odds = race->OddsAt(sim.Now());   // what the odds pages show now
//   SimOdds last = race->FinalOdds();         // what they show after post time
//   SimResult result = race->Result();        // shown once race->IsFinal(now)
//
// The model points into the day it was made from, which must outlive it.
// The same seed, date and clock always give the same values.

#include <cstdint>
#include <optional>

#include "core/DateTime.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimMarket.h"
#include "tools/spat4sim/SimOdds.h"
#include "tools/spat4sim/SimResult.h"

namespace velmora::spat4sim {

class SimRaceModel {
 public:
  // `meetingIndex` 0-based in the page order (PLACEIDR − 1).
  static std::optional<SimRaceModel> At(const SimDay& day, int meetingIndex, int raceNo);
  static std::optional<SimRaceModel> ForCourse(const SimDay& day, int courseCode, int raceNo);

  const SimDay& Day() const { return *day_; }
  const SimMeeting& Meeting() const { return *meeting_; }
  const SimRace& Race() const { return *race_; }
  int MeetingIndex() const { return meetingIndex_; }

  SimOdds OddsAt(DateTime now) const { return market_.OddsAt(now); }
  SimOdds FinalOdds() const { return market_.OddsAt(race_->postTime); }
  const SimMarket& Market() const { return market_; }

  // The result page shows the result from this moment on.
  DateTime FinalTime() const { return race_->postTime.AddMinutes(SimDay::kMinutesToFinal); }
  bool IsFinal(DateTime now) const { return SimDay::StateOf(*race_, now) == SaleState::Final; }
  SimResult Result() const;

  int Weather() const { return weather_; }  // SimResult::WeatherText
  int Going() const { return going_; }      // SimResult::GoingText

 private:
  SimRaceModel(const SimDay& day, int meetingIndex, const SimMeeting& meeting, const SimRace& race);

  const SimDay* day_;
  const SimMeeting* meeting_;
  const SimRace* race_;
  int meetingIndex_;
  std::uint64_t key_;
  SimMarket market_;
  int weather_ = 1;
  int going_ = 1;
};

}  // namespace velmora::spat4sim
