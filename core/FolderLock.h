#pragma once
// One writer per program folder. Whatever writes race files, saved pages,
// exports, the archive or the settings holds this lock while it works: an
// advisory lock (flock) on the program folder's lock file, which also names
// the holder ("<process id> <what it runs>") so that a second writer can say
// who is at work. Readers (showing a race, the calendar) take no lock.
//
// Saving the settings is not writing the folder: the settings file is saved
// by merging (a process writes back only the keys it changed), so a change
// made by hand while a download runs is allowed and survives it. Only the
// save itself, read, merge and write, holds a lock of its own for the few
// milliseconds it takes (AcquireSettings), so that two saves never cross.
//
// The lock belongs to the open file: it ends with the object, or with the
// process however it ends, so a crashed writer never leaves the folder held.
// The lock file is written in place, not replaced: a renamed file would be
// another file, and a second writer would lock that one. It is opened
// without following a link and only when it is a regular file of this user
// with one name; it is written over, never truncated.

#include <chrono>
#include <string>
#include <string_view>

#include "core/ProgramFolder.h"

namespace velmora {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock, waiting up to `wait` for another holder to finish. False
  // with `error` naming the holder (or the failure) when it stays held.
  bool Acquire(const ProgramFolder& folder, std::string_view what, std::chrono::milliseconds wait, std::string& error);
  // The settings file's own lock, for one save (ProgramFolder::SettingsLockFile).
  bool AcquireSettings(const ProgramFolder& folder, std::string_view what, std::chrono::milliseconds wait,
                       std::string& error);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // How long a second writer waits before it gives up.
  static constexpr std::chrono::milliseconds kDefaultWait{3000};

 private:
  bool AcquireFile(const ProgramFolder& folder, const std::filesystem::path& file, std::string_view what,
                   std::chrono::milliseconds wait, std::string& error);

  int fd_ = -1;
};

}  // namespace velmora
