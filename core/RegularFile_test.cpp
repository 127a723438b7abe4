#include "core/RegularFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "core/IniBytes.h"
#include "core/clsCommon.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// Opens a FIFO's other end, so that a reader stuck on it goes on.
void Unblock(const std::filesystem::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

// A file of `size` bytes that takes no room on disk (holes only).
std::filesystem::path SparseFile(const test::TempDir& dir, std::string_view name, off_t size) {
  const std::filesystem::path p = dir.Write(name, "");
  const int fd = ::open(p.c_str(), O_WRONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
  return p;
}

// Every kind of thing that may lie where a file belongs, and what a read
// of at most 1 KB makes of it. A FIFO without a writer must not block.
TEST(RegularFile, ReadsOnlyRegularFilesWithinTheirLimit) {
  test::TempDir dir;
  const auto good = dir.Write("good.txt", "abc");
  const auto fifo = dir / "timeline.idx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto sparse = SparseFile(dir, "KaisaiInfo.KAI", off_t{2} << 30);
  const auto link = dir / "link.txt";
  std::filesystem::create_symlink(good, link);
  const auto dangling = dir / "dangling.txt";
  std::filesystem::create_symlink(dir / "nowhere", dangling);
  std::filesystem::create_directory(dir / "folder");

  struct Case {
    std::filesystem::path path;
    ReadOutcome outcome;
    std::string_view reason;  // part of the reason
  };
  const Case cases[] = {
      {good, ReadOutcome::Read, ""},
      {dir / "missing.txt", ReadOutcome::Missing, ""},
      {dir / "missing/x.txt", ReadOutcome::Missing, ""},
      {fifo, ReadOutcome::NotAFile, "通常のファイルではありません"},
      {"/dev/zero", ReadOutcome::NotAFile, "通常のファイルではありません"},
      {dir / "folder", ReadOutcome::NotAFile, "フォルダー"},
      {link, ReadOutcome::NotAFile, "リンク"},
      {dangling, ReadOutcome::NotAFile, "リンク"},
      {sparse, ReadOutcome::TooLarge, "2147483648 バイト"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string out = "stale";
    auto read = std::async(std::launch::async, [&] { return ReadBoundedFile(c.path, out, 1024); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      Unblock(c.path);
      FAIL() << "blocked";
    }
    const FileReadResult r = read.get();
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_EQ(out, c.outcome == ReadOutcome::Read ? "abc" : "");
    EXPECT_EQ(r.Refused(), c.outcome != ReadOutcome::Read && c.outcome != ReadOutcome::Missing);
  }
}

TEST(RegularFile, TheLimitIsInclusiveAndAHeadIsReadOfAFileOfAnySize) {
  test::TempDir dir;
  const auto file = dir.Write("page.htm", std::string(70000, 'x'));
  std::string out;
  EXPECT_EQ(ReadBoundedFile(file, out, 70000).outcome, ReadOutcome::Read);
  EXPECT_EQ(out.size(), 70000u);
  const FileReadResult over = ReadBoundedFile(file, out, 69999);
  EXPECT_EQ(over.outcome, ReadOutcome::TooLarge);
  EXPECT_EQ(over.size, 70000u);
  EXPECT_TRUE(out.empty());

  // A 4 GB snapshot: its head only, at once.
  const auto huge = SparseFile(dir, "大井05R01オッズ.ODD", off_t{4} << 30);
  const FileReadResult head = ReadFileHead(huge, out, 4096);
  EXPECT_TRUE(head.Ok());
  EXPECT_EQ(head.size, std::uint64_t{4} << 30);
  EXPECT_EQ(out, std::string(4096, '\0'));
  EXPECT_EQ(ReadFileHead(dir / "timeline.idx", out, 10).outcome, ReadOutcome::Missing);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileHead(dir / "fifo", out, 10).outcome, ReadOutcome::NotAFile);
}

// The readers built on it: the text loader and the INI reader say why they
// did not read, and never wait on a FIFO.
TEST(RegularFile, TheTextAndIniReadersRefuseWhatIsNoFileOfTheirKind) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "Spat4Velmora.INI").c_str(), 0600), 0);
  const auto big = SparseFile(dir, "big.INI", off_t{ini::kMaxIniBytes} + 1);
  std::string bytes;
  std::string error;
  EXPECT_EQ(ini::ReadIniBytes(dir / "Spat4Velmora.INI", bytes, error), ini::ReadStatus::Unreadable);
  EXPECT_NE(error.find("通常のファイルではありません"), std::string::npos) << error;
  EXPECT_EQ(ini::ReadIniBytes(big, bytes, error), ini::ReadStatus::Unreadable);
  EXPECT_NE(error.find("大きすぎます"), std::string::npos) << error;

  std::string refused;
  EXPECT_EQ(clsCommon::LoadFile(big, 1024, &refused), "");
  EXPECT_NE(refused.find("大きすぎます"), std::string::npos);
  EXPECT_EQ(clsCommon::LoadFile(dir / "Spat4Velmora.INI", 1024, &refused), "");
  EXPECT_FALSE(refused.empty());
  EXPECT_EQ(clsCommon::LoadFile(dir / "none", 1024, &refused), "");
  EXPECT_TRUE(refused.empty());  // missing is no refusal
}

}  // namespace
}  // namespace velmora
