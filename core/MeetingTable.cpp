#include "core/MeetingTable.h"

#include <algorithm>
#include <utility>

namespace velmora {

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

void MeetingTable::Replace(std::span<const KaisaiRecord> meetings) {
  entries_.fill(KaisaiRecord{});
  count_ = static_cast<int>(std::min<std::size_t>(meetings.size(), kMaxMeetings));
  std::copy_n(meetings.begin(), count_, entries_.begin());
  Notify(Change::Replaced);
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
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; });
    if (stillThere && listener) listener(change);
  }
}

}  // namespace velmora
