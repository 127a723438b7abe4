/*
 * Runs the time events of a loaded profile against the meeting table on each timer tick.
 * RunTimeEvents refuses re-entry, takes now to the second, and wraps the BeginActions/EndActions
 * bracket only around a tick in which something is due. RunDueEvents then runs, off a meeting day,
 * at most one meeting-refresh event; on a meeting day it runs the last due fixed event and, for
 * each meeting, the last due event of the first race that has one. Fixed events keep their done
 * state in the profile's Done flags, floating ones in the table's EventDone bits. Race actions set
 * download requests, and then the download pass is called.
 */
#include "automation/TimeEventScheduler.h"

#include <algorithm>

#include "automation/TimeEventRules.h"
#include "core/VbNumber.h"

namespace velmora {
namespace {

using timeevent::FloatingState;

constexpr std::int32_t kAllBetTypes = 255;

// Sets the flag on leaving, whatever way the tick ends.
class BusyGuard {
 public:
  explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyGuard() { busy_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& busy_;
};

// The low byte as two uppercase hex digits: 0x1A5 gives "A5".
std::string LastTwoHexDigits(std::uint64_t bits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[(bits >> 4) & 0xF], kHex[bits & 0xF]};
}

// Bit e of a race's EventDone, for e from 0 to 59, which fits in 64 bits.
std::uint64_t EventBit(int e) { return std::uint64_t{1} << e; }

// RaceNo is clamped to 0..kMaxRaces, so a bad record never indexes past the twelve slots.
int RaceCount(const KaisaiRecord& k) { return std::clamp<int>(k.RaceNo, 0, kMaxRaces); }

// The page and the file times a race action (2 to 6) concerns.
RaceFileKind KindOf(std::int32_t action) {
  // Actions 2 and 5, and any other code, mean the race card.
  if (action == kActionOdds) return RaceFileKind::Odds;
  if (action == kActionSeiseki || action == kActionAllSeiseki) return RaceFileKind::Seiseki;
  return RaceFileKind::Raceform;
}

const KaisaiRecord::PerRace<DateTime>& FileTimeOf(const KaisaiRecord& k, std::int32_t action) {
  if (action == kActionOdds) return k.OddsTime;
  if (action == kActionSeiseki || action == kActionAllSeiseki) return k.SeisekiTime;
  return k.RaceformTime;
}

}  // namespace

TimeEventScheduler::TimeEventScheduler(const Environment& env, TimeEventActions& actions, MeetingTable& meetings)
    : env_(env), actions_(actions), meetings_(meetings), log_(env) {}

bool TimeEventScheduler::LoadEventProfile(const std::filesystem::path& path) { return profile_.Load(path, log_); }

// Opens every race to every event, clears the fixed Done flags and the table's floating marks;
// call it before the first tick of a day.
void TimeEventScheduler::InitializeEventFlag() {
  for (TimeEvent& e : profile_.Fixed) {
    e.RaceMask = kAllRaces;
    e.Done = false;
  }
  for (TimeEvent& e : profile_.Floating) e.RaceMask = kAllRaces;
  meetings_.ClearEventMarks();
}

bool TimeEventScheduler::RunTimeEvents() {
  // A tick that arrives while an action lets window events run is counted, logged and dropped; it
  // returns false.
  if (busy_) {
    ++skipped_;
    log_.WriteLog("RunTimeEvents", 0, "前回のイベントを実行中のため、このタイマーを見送りました");
    return false;
  }
  BusyGuard guard(busy_);
  closing_ = false;
  const std::int64_t now = timeevent::NowSeconds(env_.clock.Now());
  if (!AnyDue(now)) return RunDueEvents(now);  // nothing runs; races that started are marked
  // A refusal returns before anything is marked, so the same events are found due again at the
  // next tick while their windows last.
  if (!actions_.BeginActions()) return false;
  const bool result = RunDueEvents(now);
  actions_.EndActions();
  return result;
}

bool TimeEventScheduler::IsMeetingDay(std::int64_t now) const {
  // Only the first entry's date decides whether today is a meeting day; an empty table is never
  // one.
  const DateTime meetingDate = meetings_[0].Date;
  return !meetingDate.IsEmpty() && timeevent::SameDay(timeevent::StoredSeconds(meetingDate), now);
}

// What RunDueEvents would run, without marking anything.
bool TimeEventScheduler::AnyDue(std::int64_t now) const {
  const auto& fixed = profile_.Fixed;
  if (!IsMeetingDay(now)) {
    return std::any_of(fixed.begin(), fixed.end(),
                       [now](const TimeEvent& e) { return timeevent::IsOtherDayDue(e, now); });
  }
  const DateTime meetingDate = meetings_[0].Date;
  if (std::any_of(fixed.begin(), fixed.end(),
                  [&](const TimeEvent& e) { return timeevent::IsFixedDue(e, meetingDate, now); }))
    return true;
  for (int m = 0; m < kMaxMeetings; ++m) {
    const KaisaiRecord& k = meetings_[m];
    if (k.Date.IsEmpty()) continue;
    for (int race = 1; race <= RaceCount(k); ++race) {
      const int slot = KaisaiRecord::Slot(race);
      for (int e = 0; e < kTimeEvents; ++e) {
        // Each race slot holds one bit per floating event index.
        const bool done = (k.EventDone[slot] & EventBit(e)) != 0;
        if (timeevent::CheckFloating(profile_.Floating[static_cast<std::size_t>(e)], race, k.StartTime[slot], done,
                                     now) == FloatingState::Due)
          return true;
      }
    }
  }
  return false;
}

bool TimeEventScheduler::RunDueEvents(std::int64_t now) {
  // Off a meeting day only a refresh (action 1 or 9) can run, which may make today a meeting day
  // for the next tick.
  if (!IsMeetingDay(now)) return RunOtherDayEvent(now);
  RunFixedEvents(now);
  // Every meeting of the day has its own races and its own pass; an action
  // may have replaced the table, so each entry is looked at afresh.
  for (int m = 0; m < kMaxMeetings && !closing_; ++m) {
    if (!meetings_[m].Date.IsEmpty()) RunFloatingEvents(m, now);
  }
  return true;
}

bool TimeEventScheduler::RunOtherDayEvent(std::int64_t now) {
  // Only the first due event runs in a tick. It is marked Done even when it fails, and so is not
  // tried again until InitializeEventFlag.
  for (int i = 0; i < kTimeEvents; ++i) {
    TimeEvent& e = profile_.Fixed[static_cast<std::size_t>(i)];
    if (!timeevent::IsOtherDayDue(e, now)) continue;
    const bool result = ExecuteEventAction(e, 0, 0);
    e.Done = true;
    Report({true, i + 1, 0, 0, e.Action, result, {}});
    return result;
  }
  return false;
}

bool TimeEventScheduler::RunFixedEvents(std::int64_t now) {
  const DateTime meetingDate = meetings_[0].Date;
  int last = -1;
  for (int i = 0; i < kTimeEvents; ++i) {
    TimeEvent& e = profile_.Fixed[static_cast<std::size_t>(i)];
    if (!timeevent::IsFixedDue(e, meetingDate, now)) continue;
    // Every due event is marked, but only the last due one runs. For example, at 8:50 with events
    // at 8:30 and 8:45 both in their windows, both are marked and only the 8:45 one runs.
    e.Done = true;
    // The event before it is passed over with it; one that comes later in
    // the day (a profile out of time order) keeps its own turn.
    if (i > 0) {
      TimeEvent& before = profile_.Fixed[static_cast<std::size_t>(i - 1)];
      if (timeevent::StoredSeconds(before.Time) <= timeevent::StoredSeconds(e.Time)) before.Done = true;
    }
    last = i;
  }
  if (last < 0) return false;
  const TimeEvent& e = profile_.Fixed[static_cast<std::size_t>(last)];
  const bool result = ExecuteEventAction(e, 0, 0);
  const std::string message = "イベントNo." + std::to_string(last + 1) + "実行完了";
  log_.WriteLog("固定イベント", 0, message);
  Report({true, last + 1, 0, 0, e.Action, result, message});
  return result;
}

bool TimeEventScheduler::RunFloatingEvents(int meeting, std::int64_t now) {
  const KaisaiRecord& k = meetings_[meeting];
  for (int race = 1; race <= RaceCount(k); ++race) {
    const int slot = KaisaiRecord::Slot(race);
    int last = -1;
    for (int e = 0; e < kTimeEvents; ++e) {
      const bool done = (k.EventDone[slot] & EventBit(e)) != 0;
      switch (timeevent::CheckFloating(profile_.Floating[static_cast<std::size_t>(e)], race, k.StartTime[slot], done,
                                       now)) {
        // Due and Started both set the event's bit; a Started event is marked without ever running
        // for that race.
        case FloatingState::Due:
          last = e;
          [[fallthrough]];
        case FloatingState::Started:
          meetings_.MarkEventDone(meeting, race, e);
          break;
        case FloatingState::NotDue:
          break;
      }
    }
    if (last < 0) continue;
    const TimeEvent& e = profile_.Floating[static_cast<std::size_t>(last)];
    const std::string message = "イベントNo." + std::to_string(last + 1) + "実行開始(" +
                                horseRace_.GetCourse(k.Course) + FormatZeroPad(race, 2) +
                                "R) 発走:" + std::to_string(e.TimeDiff) + "分=" + LastTwoHexDigits(k.EventDone[slot]);
    log_.WriteLog("流動イベント", 0, message);
    const bool result = ExecuteEventAction(e, meeting, race);
    Report({false, last + 1, meeting, race, e.Action, result, message});
    // Returns after the first race with a due event, so later races are neither marked nor run
    // until the next tick.
    return result;
  }
  return false;
}

bool TimeEventScheduler::ExecuteEventAction(const TimeEvent& event, int meeting, int race) {
  // An event whose Enabled is not 1 runs nothing, yet its caller has already marked it done.
  if (event.Enabled != 1) return false;
  switch (event.Action) {
    case kActionUpdateKaisaiInfo:
      return actions_.UpdateKaisaiInfo();
    case kActionRaceform:
    case kActionOdds:
    case kActionSeiseki:
      return RequestRace(event.Action, meeting, race);
    case kActionAllRaceform:
    case kActionAllSeiseki:
      RequestAllRaces(event.Action);
      // The result is true whatever the pass achieved.
      actions_.DownloadData(kAllBetTypes);
      return true;
    case kActionClose:
      closing_ = true;
      actions_.CloseProgram();
      // Actions 7 and 8 always report false.
      return false;
    case kActionArchive:
      actions_.ArchiveFile();
      return false;
    case kActionNankanKaisaiInfo:
      return actions_.DownloadNankanKaisaiInfo();
    default:
      return false;
  }
}

// Actions 2 to 4: one page kind of one race, then the download pass. A
// fixed event has no race: the pass runs with nothing asked of it.
bool TimeEventScheduler::RequestRace(std::int32_t action, int meeting, int race) {
  // A fixed event passes meeting 0 and race 0, so hasRace is false and slot 1 is used only as a
  // harmless index.
  const bool hasRace = meeting >= 0 && meeting < kMaxMeetings && KaisaiRecord::IsRace(race);
  const int index = hasRace ? meeting : 0;
  const int slot = KaisaiRecord::Slot(hasRace ? race : 1);
  if (hasRace) meetings_.Request(index, race, KindOf(action));
  actions_.DownloadData(kAllBetTypes);
  if (!hasRace) return false;
  const KaisaiRecord& k = meetings_[index];
  // Success means the pass left a file time for this race's page kind, which relies on
  // DownloadData refreshing the file times before it returns.
  return FileTimeOf(k, action)[static_cast<std::size_t>(slot)].Serial() > 0;
}

void TimeEventScheduler::RequestAllRaces(std::int32_t action) {
  const MeetingTable::Batch batch(meetings_);
  const int count = meetings_.Count();
  for (int m = 0; m < count; ++m) {
    for (int race = 1; race <= RaceCount(meetings_[m]); ++race) meetings_.Request(m, race, KindOf(action));
  }
}

void TimeEventScheduler::Report(TimeEventReport report) {
  // Without a listener the report is dropped.
  if (listener_) listener_(report);
}

}  // namespace velmora
