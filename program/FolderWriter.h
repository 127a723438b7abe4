#pragma once
// One writer per program folder, for a program whose writing actions run on
// one thread and may come in inside each other (the window program: a
// download pass lets window events run, so the odds browser's PAT button can
// be pressed while it runs). The first action to enter takes the program
// folder's lock (core/FolderLock.h), waiting briefly for another process to
// finish; actions that enter while it is held share it; the last to leave
// lets it go. When another process keeps the folder past the wait, the
// action is refused with a message that names that process, and must write
// nothing.
//
// The lock file names the holder as "<pid> <program> <action>", so that the
// other process says what is at work here ("PID 4242, velmora
// 開催情報のダウンロード").

#include <chrono>
#include <string>
#include <string_view>

#include "core/FolderLock.h"
#include "core/ProgramFolder.h"

namespace velmora {

class FolderWriter {
 public:
  // An action's hold on the folder: true while held; leaves when it goes.
  class Entry {
   public:
    Entry(Entry&& other) noexcept;
    Entry& operator=(Entry&&) = delete;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();

    explicit operator bool() const { return writer_ != nullptr; }
    // Why the action may not write (empty while held).
    const std::string& Refusal() const { return refusal_; }

   private:
    friend class FolderWriter;
    Entry() = default;

    FolderWriter* writer_ = nullptr;
    std::string refusal_;
  };

  FolderWriter(ProgramFolder folder, std::string program);
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  // Enters for `action` (as another process is told), sharing the lock
  // with the actions of this program already in.
  [[nodiscard]] Entry Enter(std::string_view action, std::chrono::milliseconds wait = FolderLock::kDefaultWait);
  // Enters only when no other action of this program is in (a time event
  // does not start inside a download the user started); refused otherwise.
  [[nodiscard]] Entry EnterAlone(std::string_view action, std::chrono::milliseconds wait);

  bool Writing() const { return depth_ > 0; }

 private:
  void Leave();

  ProgramFolder folder_;
  std::string program_;
  FolderLock lock_;
  int depth_ = 0;
  std::string current_;  // the action that took the lock
};

}  // namespace velmora
