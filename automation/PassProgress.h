#pragma once
// The progress total of a download pass: one step per race page that comes
// (race card, results, each odds page). Before the pass the total is
// counted from the meeting table: its requests and field sizes, with the
// pages a field of that size has (no 枠複 page below 9 runners, ...). The
// meeting page gives every race 16 runners until its race card or 単勝 page
// is read; when the running race's field size changes, its share is counted
// again, and a race that has ended counts the steps it took, so that the
// last page of the pass brings the count to the total.

#include <array>
#include <cstdint>
#include <span>

#include "core/KaisaiRecord.h"

namespace velmora {

class PassProgress {
 public:
  // The pass over `meetings` with the odds mask, as the table stands.
  void Plan(std::span<const KaisaiRecord> meetings, std::int32_t mask);
  int Total() const;
  // Steps taken since Plan.
  int Done() const { return done_; }

  // Race r (1..12) of meeting i starts, with its requests as they stand now.
  void BeginRace(int i, int r, const KaisaiRecord& meeting);
  // The running race's field size is read from `record` from now on (the
  // copy a download fills in, then the table's entry again); nothing when
  // no race is running.
  void FollowRecord(const KaisaiRecord& record) {
    if (meeting_ != nullptr) meeting_ = &record;
  }
  // A page came.
  void Step();
  // Counts the running race again from the field size in its record; a
  // field size of 0 (forgotten while the 単勝 page tells it anew) keeps the
  // last count. True when the total changed.
  bool Follow();
  // The running race has ended: its share becomes the steps it took.
  void EndRace();

 private:
  // The steps a race asks for with a field of `tou` runners.
  struct Requests {
    bool raceform = false;
    bool seiseki = false;
    bool odds = false;
    int Steps(std::int32_t mask, int tou) const;
  };
  static Requests RequestsOf(const KaisaiRecord& meeting, int r);

  std::array<std::array<int, kMaxRaces>, kMaxMeetings> share_{};
  std::int32_t mask_ = 0;
  int done_ = 0;
  // The running race: none when `meeting_` is null.
  const KaisaiRecord* meeting_ = nullptr;
  int i_ = 0;
  int r_ = 0;
  Requests requests_;
  int tou_ = 0;          // the field size its share was counted with
  int doneAtStart_ = 0;  // Done() when it started
};

}  // namespace velmora
