#include "program/FolderWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;

// Another process is played by a FolderLock of its own: flock keeps apart
// two opens of the lock file as it keeps apart two processes.
struct FolderWriterTest : ::testing::Test {
  test::TempDir dir;
  ProgramFolder folder{dir.path()};
  FolderWriter writer{folder, "velmora"};

  bool OtherCanTake() {
    FolderLock other;
    std::string error;
    return other.Acquire(folder, "download", milliseconds(0), error);
  }
};

TEST_F(FolderWriterTest, ActionsOfTheProgramShareTheLockUntilTheLastLeaves) {
  {
    FolderWriter::Entry download = writer.Enter("ダウンロード");
    ASSERT_TRUE(download) << download.Refusal();
    {
      FolderWriter::Entry pat = writer.Enter("PATファイルの出力", milliseconds(0));  // inside the pass
      EXPECT_TRUE(pat) << pat.Refusal();
      EXPECT_FALSE(OtherCanTake());
    }
    EXPECT_TRUE(writer.Writing());
    EXPECT_FALSE(OtherCanTake());
    // A time event does not start inside the user's download.
    FolderWriter::Entry tick = writer.EnterAlone("時刻イベント", milliseconds(0));
    EXPECT_FALSE(tick);
    EXPECT_NE(tick.Refusal().find("「ダウンロード」が書き込み中"), std::string::npos) << tick.Refusal();
  }
  EXPECT_FALSE(writer.Writing());
  EXPECT_TRUE(OtherCanTake());
  EXPECT_TRUE(writer.EnterAlone("時刻イベント", milliseconds(0)));
}

TEST_F(FolderWriterTest, AnotherProcessKeepsEveryActionOutAndIsNamed) {
  FolderLock other;
  std::string error;
  ASSERT_TRUE(other.Acquire(folder, "download", milliseconds(0), error)) << error;
  for (bool alone : {false, true}) {
    FolderWriter::Entry e = alone ? writer.EnterAlone("時刻イベント", milliseconds(0))
                                  : writer.Enter("開催情報のダウンロード", milliseconds(100));
    EXPECT_FALSE(e);
    EXPECT_NE(e.Refusal().find("PID " + std::to_string(::getpid()) + ", download"), std::string::npos) << e.Refusal();
    EXPECT_FALSE(writer.Writing());
  }
  other.Release();
  FolderWriter::Entry e = writer.Enter("開催情報のダウンロード", milliseconds(0));
  ASSERT_TRUE(e);
  // What another process is told of this one.
  FolderLock second;
  EXPECT_FALSE(second.Acquire(folder, "export", milliseconds(0), error));
  EXPECT_NE(error.find(", velmora 開催情報のダウンロード)"), std::string::npos) << error;
}

TEST_F(FolderWriterTest, AnEntryMovedOnStillLeavesOnce) {
  {
    FolderWriter::Entry first = writer.Enter("再変換");
    FolderWriter::Entry moved(std::move(first));
    EXPECT_TRUE(moved);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from is empty
  }
  EXPECT_FALSE(writer.Writing());
  EXPECT_TRUE(OtherCanTake());
}

}  // namespace
}  // namespace velmora
