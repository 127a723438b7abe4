#include "automation/LzhArchive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <random>

#include "automation/LzhCrc16.h"
#include "automation/testsupport/LzhTestFiles.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

struct LzhArchiveTest : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path day = dir / "day";
  std::filesystem::path archive = dir / "arc/spat4_20070313.lzh";

  std::vector<LzhMember> List() {
    std::vector<LzhMember> members;
    std::string error;
    EXPECT_TRUE(LzhArchive::List(archive, members, &error)) << error;
    return members;
  }
  std::string Bytes() const { return test::TempDir::Read(archive); }
};

TEST_F(LzhArchiveTest, WritesEveryFileOfTheFolderWithNameTimeAndCrc) {
  const auto files = test::DayFiles();
  test::WriteFiles(day, files);
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;

  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.back(), '\0');
  const std::vector<LzhMember> members = List();
  ASSERT_EQ(members.size(), files.size());
  std::int64_t t = 1173744000;
  auto m = members.begin();
  for (const auto& [name, content] : files) {  // in name order
    SCOPED_TRACE(name);
    EXPECT_EQ(m->name, name);
    EXPECT_EQ(m->level, 2);
    EXPECT_EQ(m->os, 'W');
    EXPECT_EQ(m->originalSize, content.size());
    EXPECT_EQ(m->crc, LzhCrc16(content));
    EXPECT_EQ(m->modified, t);
    // Pages are packed; empty and random files (and tiny ones) are stored.
    EXPECT_LE(m->packedSize, m->originalSize);
    if (content.empty() || name == "乱数.bin") {
      EXPECT_EQ(m->method, "-lh0-");
    }
    if (name == "川崎12R三連単03.htm") {
      EXPECT_EQ(m->method, "-lh5-");
      EXPECT_LT(m->packedSize, content.size() / 3);
    }
    std::string data;
    EXPECT_TRUE(LzhArchive::Extract(bytes, *m, data, &error)) << error;
    EXPECT_EQ(data, content);
    // The name is stored in code page 932 right after the 0x01 tag.
    const std::string cp932 = text::EncodeCp932(name);
    EXPECT_EQ(bytes.compare(m->offset + 26 + 5 + 1, cp932.size(), cp932), 0);
    t += 60;
    ++m;
  }
  // The 222-byte name would give a header of 256 bytes, whose first byte
  // is 0; it gets the 7-byte Unix time header more.
  const LzhMember& padded = members[0];
  ASSERT_EQ(padded.name.size(), 222u);
  EXPECT_EQ(padded.dataOffset - padded.offset, 263u);
}

TEST_F(LzhArchiveTest, AddReplacesSameNamedMembersInPlaceAndCopiesTheOthersUnchanged) {
  test::WriteFiles(day, {{"a.htm", test::PageText(5000)}, {"b.ODD", "old b"}, {"c.RF", "old c"}});
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  const std::string before = Bytes();
  const std::vector<LzhMember> old = List();

  // "B.odd" replaces "b.ODD" (Windows names ignore case); "d.SEI" is new.
  const std::string b2 = "new b, longer than before";
  const std::filesystem::path other = dir / "other";
  test::WriteFiles(other, {{"B.odd", b2}, {"d.SEI", "new d"}});
  ASSERT_TRUE(LzhArchive::Add(archive, {other / "B.odd", other / "d.SEI"}, &error)) << error;

  const std::string after = Bytes();
  const std::vector<LzhMember> now = List();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(now[0].name, "a.htm");
  EXPECT_EQ(now[1].name, "B.odd");
  EXPECT_EQ(now[2].name, "c.RF");
  EXPECT_EQ(now[3].name, "d.SEI");
  // Kept members: header and packed data byte for byte as they were.
  for (int k : {0, 2}) {
    EXPECT_EQ(after.substr(now[k].offset, now[k].end - now[k].offset),
              before.substr(old[k].offset, old[k].end - old[k].offset));
  }
  std::string data;
  ASSERT_TRUE(LzhArchive::Extract(after, now[1], data, &error)) << error;
  EXPECT_EQ(data, b2);

  // Adding the same file again changes nothing but that member.
  ASSERT_TRUE(LzhArchive::Add(archive, {other / "d.SEI"}, &error)) << error;
  EXPECT_EQ(Bytes(), after);
}

TEST_F(LzhArchiveTest, AFailureLeavesTheArchiveAsItWas) {
  test::WriteFiles(day, {{"a.txt", "aaa"}, {"b.txt", "bbb"}});
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  const std::string before = Bytes();

  EXPECT_FALSE(LzhArchive::Add(archive, {day / "a.txt", day / "missing.txt"}, &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  EXPECT_FALSE(LzhArchive::AddFolder(archive, dir / "nofolder", &error));
  std::filesystem::create_directories(dir / "empty");
  EXPECT_FALSE(LzhArchive::AddFolder(archive, dir / "empty", &error));
  EXPECT_EQ(Bytes(), before);
  // No temporary file is left beside the archive.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(archive.parent_path()), std::filesystem::directory_iterator()),
      1);
  // Nothing to add creates no archive either.
  EXPECT_FALSE(LzhArchive::AddFolder(dir / "new.lzh", dir / "empty", &error));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.lzh"));
}

std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The memory (MiB) a child process took on while running `work`, beyond
// what it held when it began; -1 when the work failed.
int PeakMiBOfChild(const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::uint64_t base = ResidentBytes();
    const bool ok = work();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const std::int64_t grown = static_cast<std::int64_t>(usage.ru_maxrss) * 1024 - static_cast<std::int64_t>(base);
    ::_exit(ok ? static_cast<int>(std::clamp<std::int64_t>(grown >> 20, 0, 254)) : 255);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// A big file in the day folder goes through the packer in pieces: the
// memory archiving needs stays far below the file's size (a 1 GB file
// took 13.7 GB). Adding to that archive copies the big member piece by
// piece too. What is no file (a link, a FIFO) is left out, never followed
// nor waited on.
TEST_F(LzhArchiveTest, ABigFileIsPackedInPiecesAndWhatIsNoFileIsLeftOut) {
  constexpr std::size_t kBig = 24u << 20;
  std::filesystem::create_directories(day);
  {
    // Page-like text that packs: rows of odds with varying figures.
    std::ofstream big(day / "big.htm", std::ios::binary);
    std::mt19937 random(3);
    std::string row;
    for (std::size_t written = 0; written < kBig; written += row.size()) {
      row = "<tr><td class=\"odds\">" + std::to_string(random() % 10000) + "</td><td>" +
            std::to_string(random() % 100) + "</td></tr>\r\n";
      big << row;
    }
  }
  const std::uint64_t bigSize = std::filesystem::file_size(day / "big.htm");
  test::WriteFiles(day, {{"a.txt", "aaa"}});
  std::filesystem::create_symlink("/etc/hostname", day / "link.txt");
  ASSERT_EQ(::mkfifo((day / "fifo.txt").c_str(), 0600), 0);

  std::string error;
  const int packing = PeakMiBOfChild([&] { return LzhArchive::AddFolder(archive, day, &error); });
  ASSERT_GE(packing, 0) << "archiving failed";
  EXPECT_LT(packing, 64) << "MiB for a file of " << bigSize << " bytes";
  std::vector<LzhMember> members = List();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].name, "a.txt");
  EXPECT_EQ(members[1].name, "big.htm");
  EXPECT_EQ(members[1].method, "-lh5-");
  EXPECT_EQ(members[1].originalSize, bigSize);
  EXPECT_LT(members[1].packedSize, bigSize / 2);
  const std::string bytes = Bytes();
  std::string data;
  ASSERT_TRUE(LzhArchive::Extract(bytes, members[1], data, &error)) << error;  // CRC checked
  EXPECT_EQ(data, test::TempDir::Read(day / "big.htm"));
  data = std::string();

  test::WriteFiles(day, {{"a.txt", "changed"}});
  const int adding = PeakMiBOfChild([&] { return LzhArchive::Add(archive, {day / "a.txt"}, &error); });
  ASSERT_GE(adding, 0) << "adding failed";
  EXPECT_LT(adding, 16) << "MiB";
  const LzhMember before = members[1];
  members = List();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].originalSize, 7u);
  ASSERT_EQ(members[1].packedSize, before.packedSize);
  EXPECT_EQ(Bytes().substr(members[1].offset, members[1].end - members[1].offset),
            bytes.substr(before.offset, before.end - before.offset));  // copied as it was
}

TEST_F(LzhArchiveTest, DamagedArchivesAreRefusedAndKept) {
  test::WriteFiles(day, {{"a.htm", test::PageText(3000)}, {"大井01R出馬表.RF", "race"}});
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  const std::string good = Bytes();
  const std::vector<LzhMember> members = List();

  std::string headerCrc = good;
  headerCrc[members[1].offset + 10] ^= 1;  // a size byte of the second header
  std::string badLevel = good;
  badLevel[20] = 7;
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"garbage", "This is not an archive at all."},
      {"empty file", ""},
      {"end mark then garbage", std::string(1, '\0') + "junk"},
      {"cut inside the first header", good.substr(0, 20)},
      {"cut inside packed data", good.substr(0, members[0].end - 5)},
      {"cut before the end mark", good.substr(0, good.size() - 1)},
      {"header CRC mismatch", headerCrc},
      {"unknown header level", badLevel},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(WriteFileAtomic(archive, d.bytes));
    EXPECT_FALSE(LzhArchive::Add(archive, {day / "a.htm"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Bytes(), d.bytes);
  }

  // Every prefix and random damage: refused or listed, never a read out of
  // bounds (the sanitizer build checks).
  std::vector<LzhMember> list;
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(LzhArchive::ReadDirectory(good.substr(0, cut), list, &error)) << cut;
  }
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    std::string bad = good;
    for (int k = 0; k < 1 + round % 3; ++k) bad[rng() % bad.size()] = static_cast<char>(rng() & 0xFF);
    if (!LzhArchive::ReadDirectory(bad, list, &error)) continue;
    std::string data;
    for (const LzhMember& m : list) LzhArchive::Extract(bad, m, data, &error);
  }
  // Damaged data inside a member fail its CRC check.
  std::string flipped = good;
  flipped[members[0].dataOffset + 10] ^= 0x10;
  ASSERT_TRUE(LzhArchive::ReadDirectory(flipped, list, &error)) << error;
  std::string data;
  EXPECT_FALSE(LzhArchive::Extract(flipped, list[0], data, &error));
}

TEST_F(LzhArchiveTest, ReadsOlderHeaderLevels) {
  // A level-0 member as MS-DOS archivers wrote it: "A.TXT", stored.
  std::string h;
  const std::string name = "DIR\\A.TXT", data = "hello";
  h += "-lh0-";
  auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  le(5, 4);
  le(5, 4);
  le((27u << 25) | (3u << 21) | (13u << 16) | (9u << 11) | (30u << 5), 4);  // 2007-03-13 09:30:00
  h.push_back(0x20);
  h.push_back(0);
  h.push_back(static_cast<char>(name.size()));
  h += name;
  le(LzhCrc16(data), 2);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  const std::string bytes =
      std::string(1, static_cast<char>(h.size())) + static_cast<char>(sum & 0xFF) + h + data + '\0';
  std::vector<LzhMember> list;
  std::string error;
  ASSERT_TRUE(LzhArchive::ReadDirectory(bytes, list, &error)) << error;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "DIR/A.TXT");
  EXPECT_EQ(list[0].level, 0);
  EXPECT_EQ(list[0].modified, 1173745800);  // 09:30 in Japan is 00:30 UTC, whatever the machine's zone
  std::string out;
  EXPECT_TRUE(LzhArchive::Extract(bytes, list[0], out, &error)) << error;
  EXPECT_EQ(out, data);
}

}  // namespace
}  // namespace velmora
