/*
 * Counts a download pass in steps. Plan gives each race a share from its download flags: one step
 * each for race card and results, and one per odds page for the mask and field size. BeginRace,
 * Step, Follow and EndRace then track the race in hand, holding a pointer to its meeting record
 * until EndRace. They correct its share so that Total stays in line with what was done.
 */
#include "automation/PassProgress.h"

#include <algorithm>
#include <numeric>

#include "spat4/OddsPages.h"

namespace velmora {

int PassProgress::Requests::Steps(std::int32_t mask, int tou) const {
  return (raceform ? 1 : 0) + (seiseki ? 1 : 0) + (odds ? CountOddsPages(mask, tou) : 0);
}

PassProgress::Requests PassProgress::RequestsOf(const KaisaiRecord& meeting, int r) {
  const int s = KaisaiRecord::Slot(r);
  // A flag of 1 means requested; any other value counts as not requested.
  return {meeting.DownloadRaceform[s] == 1, meeting.DownloadSeiseki[s] == 1, meeting.DownloadOdds[s] == 1};
}

void PassProgress::Plan(std::span<const KaisaiRecord> meetings, std::int32_t mask) {
  share_ = {};
  mask_ = mask;
  done_ = 0;
  meeting_ = nullptr;
  for (std::size_t i = 0; i < std::min<std::size_t>(meetings.size(), kMaxMeetings); ++i) {
    const KaisaiRecord& m = meetings[i];
    // Meetings with no date take no steps.
    if (m.Date.IsEmpty()) continue;
    for (int r = 1; r <= std::min(m.RaceNo, kMaxRaces); ++r) {
      share_[i][static_cast<std::size_t>(KaisaiRecord::Slot(r))] =
          RequestsOf(m, r).Steps(mask, m.Tou[static_cast<std::size_t>(KaisaiRecord::Slot(r))]);
    }
  }
}

int PassProgress::Total() const {
  int total = 0;
  for (const auto& races : share_) total = std::accumulate(races.begin(), races.end(), total);
  return total;
}

void PassProgress::BeginRace(int i, int r, const KaisaiRecord& meeting) {
  if (i < 0 || i >= kMaxMeetings || !KaisaiRecord::IsRace(r)) return;
  meeting_ = &meeting;
  i_ = i;
  r_ = r;
  requests_ = RequestsOf(meeting, r);
  tou_ = meeting.Tou[static_cast<std::size_t>(KaisaiRecord::Slot(r))];
  doneAtStart_ = done_;
  // The requests as they stand now: the plan's may have changed meanwhile
  // (a race beyond the meeting's race count asks for nothing in the plan).
  share_[static_cast<std::size_t>(i)][static_cast<std::size_t>(KaisaiRecord::Slot(r))] = requests_.Steps(mask_, tou_);
}

void PassProgress::Step() { ++done_; }

bool PassProgress::Follow() {
  if (meeting_ == nullptr) return false;
  const int tou = meeting_->Tou[static_cast<std::size_t>(KaisaiRecord::Slot(r_))];
  // A field size that is unknown or unchanged changes no odds page count; the method returns true
  // only when the share moved.
  if (tou <= 0 || tou == tou_) return false;
  tou_ = tou;
  int& share = share_[static_cast<std::size_t>(i_)][static_cast<std::size_t>(KaisaiRecord::Slot(r_))];
  // Never below what the race has already taken.
  const int recounted = std::max(requests_.Steps(mask_, tou), done_ - doneAtStart_);
  if (recounted == share) return false;
  share = recounted;
  return true;
}

void PassProgress::EndRace() {
  if (meeting_ == nullptr) return;
  // The finished race's share becomes the number of steps it actually took, so done steps and
  // Total agree.
  share_[static_cast<std::size_t>(i_)][static_cast<std::size_t>(KaisaiRecord::Slot(r_))] = done_ - doneAtStart_;
  meeting_ = nullptr;
}

}  // namespace velmora
