/*
 * Holds up to three meeting records and changes them through small operations that write a field
 * only when its value differs. Each operation reports through Updated, which notifies at once or,
 * while a Batch is open, sets pending_ so the Batch destructor sends one Updated. Replace skips
 * that path and always notifies Replaced at once, even inside a batch. A Subscription removes its
 * listener by id, so the table must outlive it.
 */
#include "core/MeetingTable.h"

#include <algorithm>
#include <utility>

namespace velmora {

// Drops this subscription's own listener first, then takes the other's table and id, leaving the
// other empty so its destructor removes nothing.
MeetingTable::Subscription& MeetingTable::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Reset();
    table_ = std::exchange(other.table_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void MeetingTable::Subscription::Reset() {
  if (table_ != nullptr) table_->Unsubscribe(id_);
  table_ = nullptr;
  id_ = 0;
}

MeetingTable::Batch::~Batch() {
  // Only the outermost batch sends, and only if something inside changed; the exchange also clears
  // pending_ for the next batch.
  if (--table_.batchDepth_ == 0 && std::exchange(table_.pending_, false)) table_.Notify(Change::Updated);
}

void MeetingTable::Replace(std::span<const KaisaiRecord> meetings) {
  // Empty records go in first, so entries past the new count keep nothing of the old day, not even
  // its requests.
  entries_.fill(KaisaiRecord{});
  count_ = static_cast<int>(std::min<std::size_t>(meetings.size(), kMaxMeetings));
  std::copy_n(meetings.begin(), count_, entries_.begin());
  pending_ = false;  // the new day is told as a whole
  Notify(Change::Replaced);
}

KaisaiRecord* MeetingTable::Entry(int meeting, int race) {
  // Only the race number is checked here; the whole meeting entry comes back and callers pick the
  // slot.
  if (meeting < 0 || meeting >= kMaxMeetings || !KaisaiRecord::IsRace(race)) return nullptr;
  return &entries_[static_cast<std::size_t>(meeting)];
}

namespace {

template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

std::size_t SlotOf(int race) { return static_cast<std::size_t>(KaisaiRecord::Slot(race)); }

}  // namespace

void MeetingTable::Request(int meeting, int race, RaceFileKind kind, bool asked) {
  KaisaiRecord* k = Entry(meeting, race);
  if (k == nullptr) return;
  // Any kind other than Odds or Seiseki writes the race card flags.
  PerRace<std::int16_t>& flags = kind == RaceFileKind::Odds      ? k->DownloadOdds
                                 : kind == RaceFileKind::Seiseki ? k->DownloadSeiseki
                                                                 : k->DownloadRaceform;
  Updated(Assign(flags[SlotOf(race)], static_cast<std::int16_t>(asked ? 1 : 0)));
}

void MeetingTable::SetRequests(int meeting, const DownloadRequests& requests) {
  if (meeting < 0 || meeting >= kMaxMeetings) return;
  DownloadRequests& mine = entries_[static_cast<std::size_t>(meeting)];
  // Assign stays to the left of || so every array gets written; with changed first, an earlier
  // change would skip the later arrays.
  bool changed = Assign(mine.DownloadOdds, requests.DownloadOdds);
  changed = Assign(mine.DownloadRaceform, requests.DownloadRaceform) || changed;
  changed = Assign(mine.DownloadSeiseki, requests.DownloadSeiseki) || changed;
  Updated(changed);
}

void MeetingTable::ClearRequests() {
  bool changed = false;
  for (DownloadRequests& mine : entries_) {
    changed = Assign(mine.DownloadOdds, {}) || changed;
    changed = Assign(mine.DownloadRaceform, {}) || changed;
    changed = Assign(mine.DownloadSeiseki, {}) || changed;
  }
  Updated(changed);
}

void MeetingTable::SetFieldSize(int meeting, int race, std::int16_t runners) {
  if (KaisaiRecord* k = Entry(meeting, race)) Updated(Assign(k->Tou[SlotOf(race)], runners));
}

void MeetingTable::TakeRaceFacts(int meeting, int race, const KaisaiRecord& worked) {
  KaisaiRecord* k = Entry(meeting, race);
  // A copy from an earlier day or another course no longer matches the entry, so its facts are
  // dropped; only the slot's Tou, Scratch and Distance are taken.
  if (k == nullptr || k->Date != worked.Date || k->Course != worked.Course) return;
  const std::size_t s = SlotOf(race);
  bool changed = Assign(k->Tou[s], worked.Tou[s]);
  changed = Assign(k->Scratch[s], worked.Scratch[s]) || changed;
  changed = Assign(k->Distance[s], worked.Distance[s]) || changed;
  Updated(changed);
}

void MeetingTable::RefreshFileTimes(const std::function<RaceFileTimes(const KaisaiRecord&)>& read) {
  for (KaisaiRecord& k : entries_) {
    // Empty entries, whose date serial is zero, are not read; the whole RaceFileTimes part of each
    // dated record is overwritten.
    if (k.Date.Serial() > 0) static_cast<RaceFileTimes&>(k) = read(k);
  }
  Updated(true);
}

void MeetingTable::SetRaceFileTimes(int meeting, int race, DateTime odds, DateTime raceform, DateTime seiseki) {
  KaisaiRecord* k = Entry(meeting, race);
  if (k == nullptr) return;
  const std::size_t s = SlotOf(race);
  bool changed = Assign(k->OddsTime[s], odds);
  changed = Assign(k->RaceformTime[s], raceform) || changed;
  changed = Assign(k->SeisekiTime[s], seiseki) || changed;
  Updated(changed);
}

void MeetingTable::MarkEventDone(int meeting, int race, int event) {
  KaisaiRecord* k = Entry(meeting, race);
  // The bound keeps the shift below 64 bits; event 59 sets bit 59, and marking it again changes
  // nothing.
  if (k == nullptr || event < 0 || event >= 64) return;
  std::uint64_t& marks = k->EventDone[SlotOf(race)];
  Updated(Assign(marks, marks | (std::uint64_t{1} << event)));
}

void MeetingTable::ClearEventMarks() {
  bool changed = false;
  for (KaisaiRecord& k : entries_) changed = Assign(k.EventDone, {}) || changed;
  Updated(changed);
}

void MeetingTable::Updated(bool changed) {
  if (!changed) return;
  if (batchDepth_ > 0) {
    pending_ = true;
    return;
  }
  Notify(Change::Updated);
}

MeetingTable::Subscription MeetingTable::Subscribe(Listener listener) {
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return Subscription(this, id);
}

void MeetingTable::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void MeetingTable::Notify(Change change) {
  // A listener may subscribe or unsubscribe others while it runs.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    // A listener removed earlier in this round is skipped; one added during the round is not in
    // the copy and waits for the next notification.
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
    if (stillThere && listener) listener(change);
  }
}

}  // namespace velmora
