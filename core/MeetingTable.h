#pragma once
// The meeting table: the meetings shown, at most three a day, owned once for
// the program's life and lent to whoever works on it (downloads, the
// scheduler, the windows). Downloads update entries in place and say so
// when they are done (NotifyUpdated); a new day replaces the whole table in
// one call (Replace). Windows follow both through Subscribe.

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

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

  MeetingTable() = default;
  MeetingTable(const MeetingTable&) = delete;
  MeetingTable& operator=(const MeetingTable&) = delete;

  // How many entries hold a meeting (the first Count() of the three).
  int Count() const { return count_; }
  // Entry i (0..2); entries past Count() are empty records.
  const KaisaiRecord& operator[](int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  // Entry i for an update in place; NotifyUpdated when the work is done.
  KaisaiRecord& Edit(int i) { return entries_.at(static_cast<std::size_t>(i)); }
  // All three entries, for the meeting file and the file-time refresh.
  std::span<KaisaiRecord> Entries() { return entries_; }
  std::span<const KaisaiRecord> Entries() const { return entries_; }

  // The table becomes `meetings` (at most three; the rest empty).
  void Replace(std::span<const KaisaiRecord> meetings);
  void Replace(std::initializer_list<KaisaiRecord> meetings) { Replace({meetings.begin(), meetings.size()}); }
  void Clear() { Replace({}); }
  // Entries were changed in place (download requests, field sizes, file times).
  void NotifyUpdated() { Notify(Change::Updated); }

  [[nodiscard]] Subscription Subscribe(Listener listener);

 private:
  void Notify(Change change);
  void Unsubscribe(int id);

  std::array<KaisaiRecord, kMaxMeetings> entries_{};
  int count_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

}  // namespace velmora
