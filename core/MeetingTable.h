#pragma once
// The meeting table: the meetings shown, at most three a day, owned once for
// the program's life and lent to whoever works on it (downloads, the
// scheduler, the windows). Readers get const records; every change goes
// through one of the operations below, which tells the listeners
// (Subscribe): a new day is one Replace (Change::Replaced); every other
// operation tells Change::Updated when it changed something. Inside a Batch
// the Updated is told once, when the batch ends.
//
// Work that fills a record as it goes (a download converting its pages, a
// reconversion) works on a copy of the entry and gives back what it learnt
// (TakeRaceFacts); the entry is never lent to be written.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/RaceFileKind.h"
#include "core/KaisaiRecord.h"

namespace velmora {

class MeetingTable {
 public:
  enum class Change { Replaced, Updated };
  using Listener = std::function<void(Change)>;

  // Stops its listener when it goes (or on Reset).
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset();

   private:
    friend class MeetingTable;
    Subscription(MeetingTable* table, int id) : table_(table), id_(id) {}
    MeetingTable* table_ = nullptr;
    int id_ = 0;
  };

  // While one lives, changes are told once at its end (batches nest).
  class Batch {
   public:
    explicit Batch(MeetingTable& table) : table_(table) { ++table_.batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    MeetingTable& table_;
  };

  MeetingTable() = default;
  MeetingTable(const MeetingTable&) = delete;
  MeetingTable& operator=(const MeetingTable&) = delete;

  // How many entries hold a meeting (the first Count() of the three).
  int Count() const { return count_; }
  // Entry i (0..2); entries past Count() are empty records.
  const KaisaiRecord& operator[](int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  // All three entries, for the meeting file and the windows' lists.
  std::span<const KaisaiRecord> Entries() const { return entries_; }

  // --- The day ---
  // The table becomes `meetings` (at most three; the rest empty).
  void Replace(std::span<const KaisaiRecord> meetings);
  void Replace(std::initializer_list<KaisaiRecord> meetings) { Replace({meetings.begin(), meetings.size()}); }
  void Clear() { Replace({}); }

  // --- Download requests (meeting 0..2, race 1..12; others are ignored) ---
  // Asks the next download pass for (or no longer for) the race's page.
  void Request(int meeting, int race, RaceFileKind kind, bool asked = true);
  // The meeting's requests become `requests` (the download list's ticks).
  void SetRequests(int meeting, const DownloadRequests& requests);
  // No page of any race is asked for.
  void ClearRequests();

  // --- The day's facts learnt from the race files and pages ---
  // The race's field size (the race card or the results tell it).
  void SetFieldSize(int meeting, int race, std::int16_t runners);
  // What a download or conversion of race `race` learnt on a copy of the
  // meeting (field size, scratches, distance); nothing when the entry no
  // longer holds that meeting (another day came meanwhile).
  void TakeRaceFacts(int meeting, int race, const KaisaiRecord& worked);

  // --- File state ---
  // Every race file time of every meeting, as `read` finds them on disk;
  // told even when no time changed (whoever asks has just written files).
  void RefreshFileTimes(const std::function<RaceFileTimes(const KaisaiRecord&)>& read);
  // One race's file times (odds, race card, results).
  void SetRaceFileTimes(int meeting, int race, DateTime odds, DateTime raceform, DateTime seiseki);

  // --- The scheduler's marks ---
  // Floating event `event` (0..63) is done for the race.
  void MarkEventDone(int meeting, int race, int event);
  // No event is done for any race.
  void ClearEventMarks();

  [[nodiscard]] Subscription Subscribe(Listener listener);

 private:
  KaisaiRecord* Entry(int meeting, int race);
  // Tells Updated now, or at the end of the batch; only when `changed`.
  void Updated(bool changed);
  void Notify(Change change);
  void Unsubscribe(int id);

  std::array<KaisaiRecord, kMaxMeetings> entries_{};
  int count_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
  int batchDepth_ = 0;
  bool pending_ = false;
};

}  // namespace velmora
