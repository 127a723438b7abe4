/*
 * Builds a simulated racing day for tests. The constructor ties a temporary program folder, a
 * manual clock and a scripted UI into one environment. Make starts the simulated site, saves a
 * test account, downloads the meetings, then runs timed odds passes and records each pass's clock
 * time, both overall and per race. DownloadAgain and DownloadResults refuse to run until Make has
 * recorded a pass, and they reuse the meetings and races Make chose. Each pass sets the shared
 * clock before it downloads, so the site and the program both see that time.
 */
#include "program/testsupport/SimOddsDay.h"

#include <algorithm>
#include <chrono>

#include "automation/clsVelmora.h"
#include "program/MeetingDownload.h"
#include "spat4/clsSPAT4.h"

namespace velmora::test {

// Members are built in declaration order (home_, clock_, ui_, env_, sim_, main_): env_ refers to
// the three before it and main_ to env_, so reordering the fields would hand them unbuilt objects.
SimOddsDay::SimOddsDay()
    : clock_(std::make_shared<ManualClock>(DateTime::FromDate(2024, 5, 20))),
      env_{home_.path(), *clock_, ui_},
      main_(env_, "") {}

SimOddsDay::~SimOddsDay() = default;

std::filesystem::path SimOddsDay::DataFolder() const { return env_.programFolder.DataFolder(main_.Settings); }

// A race that no pass downloaded gives an empty list.
std::vector<DateTime> SimOddsDay::RacePassTimes(int meeting, int race) const {
  const auto it = racePassTimes_.find({meeting, race});
  return it == racePassTimes_.end() ? std::vector<DateTime>{} : it->second;
}

// races_ is sized only by Make, so before Make, or for an index outside the table, this gives an
// empty list.
std::vector<int> SimOddsDay::Races(int meeting) const {
  return meeting >= 0 && static_cast<std::size_t>(meeting) < races_.size() ? races_[static_cast<std::size_t>(meeting)]
                                                                           : std::vector<int>{};
}

// Always returns false, so a caller can end with `return Fail(...)`.
bool SimOddsDay::Fail(std::string why) {
  error_ = "SimOddsDay: " + std::move(why);
  return false;
}

// Sets the account in memory, makes the folders, then downloads; the session lives only for this
// call.
bool DownloadSimulatedMeetings(mMain& main, const Environment& env, const SiteConfig& site) {
  main.Settings.ID = 12345678;
  main.Settings.Birth = DateTime::FromDate(1970, 1, 1);
  main.InitFolders();
  clsSPAT4 session(env, site);
  return DownloadMeetings(main, session);
}

bool SimOddsDay::Make(const SimOddsDayOptions& options) {
  // Zero snapshots would schedule nothing, and zero minutes apart would put every snapshot of a
  // race in the same minute, so they would merge into one pass.
  if (options.snapshots < 1 || options.minutesApart < 1) return Fail("snapshots and minutesApart must be at least 1");
  // Early in the morning of the day: every race on sale.
  clock_->Set(DateTime(options.date.Serial() + DateTime::FromTime(6, 0).Serial()));
  if (!sim_.Start(options.seed, options.date, clock_, options.longShotRace))
    return Fail("the simulated site did not start: " + sim_.error);
  main_.StartUp();
  // The account is set after StartUp and then saved, so the program folder's settings carry it.
  main_.Settings.ID = 12345678;
  main_.Settings.Birth = DateTime::FromDate(1970, 1, 1);
  if (!main_.SaveSettings()) return Fail("the settings were not saved");
  {
    // Scoped so this session is gone before the passes open their own through clsVelmora.
    clsSPAT4 session(env_, sim_.site);
    session.SetPagePause(std::chrono::milliseconds(0));
    if (!DownloadMeetings(main_, session)) return Fail("the meeting download failed");
  }
  MeetingTable& table = main_.Meetings();
  std::vector<int> meetings = options.meetings;
  if (meetings.empty())
    for (int i = 0; i < table.Count(); ++i) meetings.push_back(i);
  // Sized to the whole table so Races(i) indexes by meeting, and meetings not chosen keep an empty
  // list.
  races_.assign(static_cast<std::size_t>(table.Count()), {});
  DateTime firstPost;
  for (int i : meetings) {
    if (i < 0 || i >= table.Count()) return Fail("no meeting " + std::to_string(i));
    const KaisaiRecord& k = table[i];
    std::vector<int> races = options.races;
    if (races.empty())
      for (int r = 1; r <= std::min<int>(k.RaceNo, kMaxRaces); ++r) races.push_back(r);
    for (int r : races) {
      if (!KaisaiRecord::IsRace(r) || r > k.RaceNo) return Fail("no race " + std::to_string(r));
      const DateTime post = k.StartTime[static_cast<std::size_t>(KaisaiRecord::Slot(r))];
      // firstPost ends as the earliest post time of all the chosen races, across meetings.
      if (firstPost.IsEmpty() || post < firstPost) firstPost = post;
    }
    races_[static_cast<std::size_t>(i)] = races;
  }
  meetings_ = meetings;
  // The passes: clock time (whole minutes) -> the races downloaded then,
  // and whether it is the last pass of one of them.
  struct Pass {
    DateTime at;
    std::vector<std::pair<int, int>> races;
    bool last = false;
  };
  std::map<std::int64_t, Pass> passes;
  // Snapshot p falls at lastPass minus minutesApart times (snapshots-1-p). For example, 5
  // snapshots 2 minutes apart ending at 9:55 fall at 9:47, 9:49, 9:51, 9:53 and 9:55. Passes are
  // keyed by whole minutes, so races whose snapshots land in the same minute share one pass, and
  // that pass is the last when it is the final snapshot of any of its races.
  const auto schedule = [&](DateTime lastPass, int i, int r) {
    for (int p = 0; p < options.snapshots; ++p) {
      const DateTime t = lastPass.AddMinutes(-static_cast<double>(options.minutesApart) * (options.snapshots - 1 - p));
      // Serial counts days, so multiplying by 1440 gives minutes.
      Pass& pass = passes[std::llround(t.Serial() * 1440.0)];
      if (pass.races.empty()) pass.at = t;
      pass.races.emplace_back(i, r);
      pass.last = pass.last || p + 1 == options.snapshots;
    }
  };
  for (int i : meetings) {
    for (int r : races_[static_cast<std::size_t>(i)]) {
      const DateTime post = table[i].StartTime[static_cast<std::size_t>(KaisaiRecord::Slot(r))];
      // Without eachRaceBeforeItsPost every race ends at firstPost, so all races share the same
      // passes.
      schedule((options.eachRaceBeforeItsPost ? post : firstPost).AddMinutes(-options.minutesBeforePost), i, r);
    }
  }
  if (passes.empty()) return Fail("no race to download");
  // The map is ordered by minute, so begin() is the earliest pass; the clock still reads 6:00
  // here.
  if (passes.begin()->second.at < clock_->Now())
    return Fail("the passes would start before 6:00");

  clsVelmora velmora(env_, sim_.site, ProgramState{main_.Settings, table});
  velmora.SetHideDownload(1);
  velmora.Session().SetPagePause(std::chrono::milliseconds(0));
  int count = 0;
  for (const auto& entry : passes) {
    const Pass& pass = entry.second;
    ++count;
    clock_->Set(pass.at);
    for (const auto& [i, r] : pass.races) {
      table.Request(i, r, RaceFileKind::Odds);
      // A race with no recorded pass yet is in its first pass, so its race card is requested once
      // alongside the odds.
      if (racePassTimes_[{i, r}].empty()) table.Request(i, r, RaceFileKind::Raceform);
    }
    const DownloadSummary summary = velmora.DownloadData(pass.last ? options.lastMask : options.mask);
    if (!summary.AllConverted())
      return Fail("pass " + std::to_string(count) + ": " + std::to_string(summary.converted) + " of " +
                  std::to_string(summary.requested) + " downloads converted");
    passTimes_.push_back(clock_->Now());
    // Times are recorded only after a pass converted fully; a failed pass leaves no entry.
    for (const auto& race : pass.races) racePassTimes_[race].push_back(clock_->Now());
  }
  return true;
}

bool SimOddsDay::DownloadResults() {
  if (passTimes_.empty()) return Fail("DownloadResults before Make");
  MeetingTable& table = main_.Meetings();
  DateTime lastPost;
  for (int i : meetings_) {
    const KaisaiRecord& k = table[i];
    for (int r : races_[static_cast<std::size_t>(i)]) {
      table.Request(i, r, RaceFileKind::Seiseki);
      const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(r));
      if (k.StartTime[s] > lastPost) lastPost = k.StartTime[s];
    }
  }
  // Moves the clock only forward, to 15 minutes after the latest post time.
  if (lastPost.AddMinutes(15) > clock_->Now()) clock_->Set(lastPost.AddMinutes(15));
  clsVelmora velmora(env_, sim_.site, ProgramState{main_.Settings, table});
  velmora.SetHideDownload(1);
  velmora.Session().SetPagePause(std::chrono::milliseconds(0));
  const DownloadSummary summary = velmora.DownloadData(255);
  if (!summary.AllConverted())
    return Fail("the results pass: " + std::to_string(summary.converted) + " of " + std::to_string(summary.requested) +
                " downloads converted");
  return true;
}

bool SimOddsDay::DownloadAgain(int minutes, std::int32_t mask) {
  // Odds only, without race cards, for every race Make chose; each race gets this pass's time.
  if (passTimes_.empty()) return Fail("DownloadAgain before Make");
  clock_->Set(clock_->Now().AddMinutes(minutes));
  MeetingTable& table = main_.Meetings();
  clsVelmora velmora(env_, sim_.site, ProgramState{main_.Settings, table});
  velmora.SetHideDownload(1);
  velmora.Session().SetPagePause(std::chrono::milliseconds(0));
  for (int i : meetings_) {
    for (int r : races_[static_cast<std::size_t>(i)]) table.Request(i, r, RaceFileKind::Odds);
  }
  const DownloadSummary summary = velmora.DownloadData(mask);
  if (!summary.AllConverted())
    return Fail("the further pass: " + std::to_string(summary.converted) + " of " + std::to_string(summary.requested) +
                " downloads converted");
  passTimes_.push_back(clock_->Now());
  for (int i : meetings_)
    for (int r : races_[static_cast<std::size_t>(i)]) racePassTimes_[{i, r}].push_back(clock_->Now());
  return true;
}

}  // namespace velmora::test
