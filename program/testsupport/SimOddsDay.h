#pragma once
// A simulated racing day with an odds timeline, made by the test that needs
// it: a program folder of its own in a temporary folder, the simulated site
// on loopback, the day's meetings downloaded, then one odds download pass
// per snapshot at advancing clock times before the races (the site's odds
// move every minute), with timeline copies on, as the program's timed
// downloads keep them. Every requested race then has its race card, its
// latest odds file, timeline.idx and `snapshots` numbered odds snapshots.
// No Qt and no GoogleTest: windowlogic and ui tests and bench/ link it
// (CMake target velmora_simoddsday).
//
//   velmora::test::SimOddsDay day;
//   velmora::test::SimOddsDayOptions o;      // seed 5, 2024-05-20, meeting 0,
//   o.races = {1, 2};                        // every race unless given,
//   o.snapshots = 5;                         // 5 snapshots 2 minutes apart
//   ASSERT_TRUE(day.Make(o)) << day.Error();
//   const KaisaiRecord& meeting = day.Meeting(0);
//   day.DataFolder();                        // the data folder the files are in
//   day.Home();                              // velmora-cli --home, or an mMain of day.Env()
//   day.Main();                              // the program state: settings, meeting table
//   day.PassTimes();                         // the clock time of each snapshot
//
// A race with 30 snapshots, as the browser's benchmark wants one: races =
// {r}, snapshots = 30, minutesApart = 1 (find a 16-runner race first with
// spat4sim::SimDay::Generate(seed, date), as bench/bench_movement.cpp does).
// A whole day as a collector keeps it: meetings = {}, snapshots = 30,
// minutesApart = 1, eachRaceBeforeItsPost = true, then DownloadResults();
// the clock is the site's and the program's ManualClock, so nothing waits
// on the wall clock (a month of days: one SimOddsDay per date).
//
// Time: a 16-runner race with every bet type is 37 odds pages a pass; 30
// passes of one such race (about 1,100 pages) take some 15 seconds on a
// developer's machine. To save time give only the races you need, or a
// smaller `mask` for the passes before the last (5: win, place and 馬連,
// what the movement figures' series take); the last pass uses `lastMask`,
// so the race's latest odds file holds what that mask asks for.
//
// The object holds the site and the folder: keep it while the test runs;
// the folder is removed when it goes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "program/mMain.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora::test {

struct SimOddsDayOptions {
  std::uint64_t seed = 5;  // the simulated site's day
  // Race 1 of the first meeting is the site's long-shot race (odds above
  // 1000 and at the pools' cap, the longest names, 16 runners with two
  // scratched: spat4sim::SimDay::MakeLongShotRace).
  bool longShotRace = false;
  DateTime date = DateTime::FromDate(2024, 5, 20);
  std::vector<int> meetings{0};  // meeting table indexes (0..2); empty: every meeting
  std::vector<int> races;        // race numbers; empty: every race of each meeting
  int snapshots = 5;             // download passes, one snapshot each per race
  int minutesApart = 2;          // clock step between passes (at least 1: stamps count minutes)
  std::int32_t mask = 255;       // bet types of the passes before the last (clsVelmora::DownloadData)
  std::int32_t lastMask = 255;   // bet types of the last pass
  // The last pass this many minutes before the earliest post time of the
  // races, so that every race is still on sale and its odds still move.
  int minutesBeforePost = 5;
  // Each race's snapshots end minutesBeforePost before its own post time,
  // as the timed downloads keep them, rather than all before the earliest
  // post time (where a late race is hours off and its pools still thin):
  // a pass at every clock time some race wants, downloading those races
  // (with lastMask when it is the last of one of them). RacePassTimes()
  // gives a race's own times.
  bool eachRaceBeforeItsPost = false;
};

// The simulated site's test account set in `main` (in memory; the folders
// made) and the day's meetings downloaded from `site`, as a test of a
// window starts; false when the meeting download failed.
bool DownloadSimulatedMeetings(mMain& main, const Environment& env, const SiteConfig& site);

class SimOddsDay {
 public:
  SimOddsDay();
  ~SimOddsDay();
  SimOddsDay(const SimOddsDay&) = delete;
  SimOddsDay& operator=(const SimOddsDay&) = delete;

  // Makes the day; false with Error() when the site, the meeting download or
  // a pass failed. Call once.
  bool Make(const SimOddsDayOptions& options = {});
  const std::string& Error() const { return error_; }

  // The program folder (settings saved with the simulated account).
  const std::filesystem::path& Home() const { return home_.path(); }
  // The data folder the race files and snapshots are in.
  std::filesystem::path DataFolder() const;
  // The environment (program folder, clock, scripted user interface) and
  // the program state the passes used: settings and the day's meetings.
  const Environment& Env() const { return env_; }
  mMain& Main() { return main_; }
  const KaisaiRecord& Meeting(int i) const { return main_.Meetings()[i]; }
  // One more odds download pass of the same races (bet types `mask`), the
  // clock moved on by `minutes` first: the site's odds have moved, so the
  // race files and the meeting table's odds times change as a download
  // changes them for an open window. False with Error() when it failed.
  bool DownloadAgain(int minutes, std::int32_t mask = 255);
  // The results of the same races: the clock moves on to when the last of
  // them is final (a quarter of an hour after its post time), and a pass
  // downloads their results pages. False with Error() when it failed.
  bool DownloadResults();
  // The races of meeting i that were given snapshots.
  std::vector<int> Races(int meeting) const;
  // The clock, shared with the site: left at the last pass's time.
  ManualClock& Clock() { return *clock_; }
  std::shared_ptr<ManualClock> SharedClock() const { return clock_; }
  // The clock time of each pass, oldest first.
  const std::vector<DateTime>& PassTimes() const { return passTimes_; }
  // The clock times of the passes that downloaded race `race` of meeting i.
  std::vector<DateTime> RacePassTimes(int meeting, int race) const;
  // The running simulated site (its day: SimRaceModel::At(Site().server->Day(), i, race)).
  spat4sim::SimTestSite& Site() { return sim_; }

 private:
  bool Fail(std::string why);

  TempDir home_;
  std::shared_ptr<ManualClock> clock_;
  ScriptedUserInterface ui_;
  Environment env_;
  spat4sim::SimTestSite sim_;
  mMain main_;
  std::vector<std::vector<int>> races_;  // per meeting index
  std::vector<DateTime> passTimes_;
  std::map<std::pair<int, int>, std::vector<DateTime>> racePassTimes_;  // (meeting, race)
  std::vector<int> meetings_;
  std::string error_;
};

}  // namespace velmora::test
