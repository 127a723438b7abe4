/*
 * Tests FolderLock against real lock files in a temporary program folder, all within one process.
 * This works because an flock lock belongs to the open file, so two FolderLock objects in the same
 * process still shut each other out. Each test acquires with a zero or short wait and checks the
 * error text for the holder's PID and task, the path, and the mending advice. The cases cover
 * handing over by Release or destructor, the separate settings lock, a folder that cannot be made,
 * planted lock files, and overwriting of the holder record.
 */
#include "core/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include <thread>

#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;

TEST(FolderLock, ASecondWriterIsToldWhoHoldsTheFolder) {
  test::TempDir dir;
  ProgramFolder folder(dir.path());
  FolderLock first, second;
  std::string error;
  ASSERT_TRUE(first.Acquire(folder, "download", milliseconds(0), error)) << error;
  // A 100 ms wait lets the 50 ms retry loop fail a few times before HeldMessage reads the holder
  // record through its own descriptor.
  EXPECT_FALSE(second.Acquire(folder, "export", milliseconds(100), error));
  EXPECT_FALSE(second.Held());
  // The record is "<pid> download" padded with spaces. HolderText trims the padding and
  // HeldMessage splits at the first space, giving "PID <pid>, download".
  EXPECT_NE(error.find("PID " + std::to_string(::getpid()) + ", download"), std::string::npos) << error;
  // The folder root is named, not the settings file, because this is the folder's own lock file.
  EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
  first.Release();
  // Release blanked the record and unlocked, so the first flock attempt succeeds even with no
  // wait.
  EXPECT_TRUE(second.Acquire(folder, "export", milliseconds(0), error)) << error;
}

TEST(FolderLock, ASecondWriterWaitsForTheFirstToFinish) {
  test::TempDir dir;
  ProgramFolder folder(dir.path());
  auto first = std::make_unique<FolderLock>();
  std::string error;
  ASSERT_TRUE(first->Acquire(folder, "run", milliseconds(0), error));
  // The destructor runs after 200 ms, while the second writer polls every 50 ms within the 3000 ms
  // default, so it gets the lock before its deadline.
  std::thread finisher([&first] {
    std::this_thread::sleep_for(milliseconds(200));
    first.reset();  // the destructor lets go
  });
  FolderLock second;
  EXPECT_TRUE(second.Acquire(folder, "download", FolderLock::kDefaultWait, error)) << error;
  finisher.join();
}

// The settings file's lock is its own: a save goes on while a download
// holds the folder, and two saves never cross.
TEST(FolderLock, SavingTheSettingsHasALockOfItsOwn) {
  test::TempDir dir;
  ProgramFolder folder(dir.path());
  FolderLock writer, save, otherSave;
  std::string error;
  ASSERT_TRUE(writer.Acquire(folder, "download", milliseconds(0), error)) << error;
  ASSERT_TRUE(save.AcquireSettings(folder, "settings", milliseconds(0), error)) << error;
  // The settings lock is a different file from the folder lock held by writer, so only a second
  // settings save collides.
  EXPECT_FALSE(otherSave.AcquireSettings(folder, "velmora", milliseconds(100), error));
  EXPECT_NE(error.find("PID " + std::to_string(::getpid()) + ", settings"), std::string::npos) << error;
  // For the settings lock file, HeldMessage names the settings file and uses its saving wording.
  EXPECT_NE(error.find(folder.SettingsFile().string()), std::string::npos) << error;
  EXPECT_NE(error.find("保存中"), std::string::npos) << error;
  save.Release();
  EXPECT_TRUE(otherSave.AcquireSettings(folder, "velmora", milliseconds(0), error)) << error;
}

TEST(FolderLock, AnUnwritableFolderIsAnErrorNotAHang) {
  // Beneath a plain file no folder can be made, not even by root.
  test::TempDir dir;
  const auto file = dir.Write("plain", "x");
  FolderLock lock;
  std::string error;
  // CreateFolders fails and its error is ignored; open then fails because a path component is a
  // plain file, and the message names the lock path.
  EXPECT_FALSE(lock.Acquire(ProgramFolder(file / "velmora"), "download", milliseconds(0), error));
  EXPECT_NE(error.find("velmora.lock"), std::string::npos) << error;
}

// A link, a second name or a FIFO planted as a lock file: refused, named,
// and the other file is neither emptied nor written.
TEST(FolderLock, APlantedLockFileIsRefusedAndNeverEmptied) {
  enum class Plant { Symlink, HardLink, Fifo };
  const std::tuple<const char*, Plant, bool> cases[] = {
      {"a link as velmora.lock", Plant::Symlink, false},
      {"a link as the settings lock", Plant::Symlink, true},
      {"a second name of another file", Plant::HardLink, false},
      {"a FIFO", Plant::Fifo, false},
  };
  for (const auto& [name, plant, settings] : cases) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    ProgramFolder folder(dir.path());
    const auto victim = dir.Write("victim.txt", "their data");
    const auto lockFile = settings ? folder.SettingsLockFile() : folder.LockFile();
    // A symlink is refused by O_NOFOLLOW (ELOOP). A hard link fails the single-name check, and a
    // FIFO fails the regular-file check; both happen before any write.
    if (plant == Plant::Symlink) std::filesystem::create_symlink(victim, lockFile);
    if (plant == Plant::HardLink) std::filesystem::create_hard_link(victim, lockFile);
    if (plant == Plant::Fifo) {
      ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    }
    FolderLock lock;
    std::string error;
    const bool held = settings ? lock.AcquireSettings(folder, "settings", milliseconds(0), error)
                               : lock.Acquire(folder, "download", milliseconds(0), error);
    EXPECT_FALSE(held);
    EXPECT_NE(error.find(lockFile.string()), std::string::npos) << error;
    EXPECT_NE(error.find("削除してからやり直してください"), std::string::npos) << error;
    // The file is opened without truncation and refused before pwrite, so the victim keeps its
    // bytes.
    EXPECT_EQ(test::TempDir::Read(victim), "their data");
  }
}

// The holder's line is written over in place; a shorter one after a longer
// one leaves nothing of the first behind.
TEST(FolderLock, TheHolderLineIsWrittenOverNotTruncated) {
  test::TempDir dir;
  ProgramFolder folder(dir.path());
  std::string error;
  {
    FolderLock first;
    // The long task fills much of the 128-byte record; the scope's end releases it, blanking the
    // record.
    ASSERT_TRUE(first.Acquire(folder, "download --all-courses-of-the-day", milliseconds(0), error)) << error;
  }
  FolderLock second, third;
  ASSERT_TRUE(second.Acquire(folder, "run", milliseconds(0), error)) << error;
  EXPECT_FALSE(third.Acquire(folder, "export", milliseconds(0), error));
  // Each record fills the full fixed width, so "<pid> run" plus padding covers every byte of the
  // longer line. Only the trimmed ", run)" can follow.
  EXPECT_NE(error.find("(PID " + std::to_string(::getpid()) + ", run)"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
