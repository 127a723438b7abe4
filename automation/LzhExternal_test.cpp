// Archives made here, unpacked by other LZH readers: lhasa and 7-Zip. A
// reader that is not installed skips its tests (scripts/install-deps installs
// both). Each is called by the name its own package ships: the generic "lha"
// is an alternatives link that jlha-utils (Java) takes over where it is
// installed, and that archiver names and dates files differently.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "automation/LzhArchive.h"
#include "automation/testsupport/LzhTestFiles.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

std::optional<std::string> FindProgram(const std::vector<const char*>& names) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    for (const char* name : names) {
      const std::filesystem::path p = std::filesystem::path(folder) / name;
      if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
  }
  return std::nullopt;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int RunQuietly(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Reader {
  const char* label;
  std::vector<const char*> programs;
  // Command that extracts archive into folder.
  std::string (*extract)(const std::string& program, const std::string& archive, const std::string& folder);
  // Linux has no code page 932 locale: both tools give the stored name
  // bytes unconverted. 7-Zip also takes every 0x5C byte for a folder
  // separator, even the second byte of a character ("表" is 0x95 0x5C,
  // "ソ" 0x83 0x5C), and drops one at the end of a name.
  bool splitsAt5C;
};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.label; }

const Reader kReaders[] = {
    {"lhasa",
     {"lhasa"},
     [](const std::string& p, const std::string& a, const std::string& f) {
       return Quote(p) + " -xw=" + Quote(f) + " " + Quote(a);
     },
     false},
    {"7zip",
     {"7zz", "7z"},
     [](const std::string& p, const std::string& a, const std::string& f) {
       return Quote(p) + " x -y -o" + Quote(f) + " " + Quote(a);
     },
     true},
};

// Compares names first and then contents, so that a failure reads well.
void ExpectSameFiles(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& want) {
  std::vector<std::string> gotNames, wantNames;
  for (const auto& f : got) gotNames.push_back(f.first);
  for (const auto& f : want) wantNames.push_back(f.first);
  ASSERT_EQ(gotNames, wantNames);
  for (const auto& [name, content] : want) {
    const std::string& have = got.at(name);
    EXPECT_TRUE(have == content) << name << ": " << have.size() << " bytes, expected " << content.size();
  }
}

class LzhExternalTest : public ::testing::TestWithParam<Reader> {
 protected:
  void SetUp() override {
    program_ = FindProgram(GetParam().programs);
    if (!program_) GTEST_SKIP() << GetParam().label << " is not installed; run scripts/install-deps";
  }

  // The files as this reader should give them back.
  std::map<std::string, std::string> Expected(const std::map<std::string, std::string>& files) const {
    std::map<std::string, std::string> out;
    for (const auto& [name, content] : files) {
      std::string stored = text::EncodeCp932(name);
      if (GetParam().splitsAt5C) {
        for (char& c : stored) {
          if (c == '\\') c = '/';
        }
        if (stored.back() == '/') stored.pop_back();
      }
      out[stored] = content;
    }
    return out;
  }

  std::map<std::string, std::string> ExtractAll() {
    const std::filesystem::path to = dir / ("out" + std::to_string(++extractions_));
    std::filesystem::create_directories(to);
    EXPECT_EQ(RunQuietly(GetParam().extract(*program_, archive.string(), to.string())), 0);
    return test::ReadTree(to);
  }

  test::TempDir dir;
  std::filesystem::path day = dir / "day";
  std::filesystem::path archive = dir / "spat4_20070313.lzh";
  std::optional<std::string> program_;
  int extractions_ = 0;
};

TEST_P(LzhExternalTest, ExtractsEveryFileByteForByte) {
  const auto files = test::DayFiles();
  test::WriteFiles(day, files);
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  ExpectSameFiles(ExtractAll(), Expected(files));
}

TEST_P(LzhExternalTest, AddingKeepsReplacesAndAppends) {
  auto files = test::DayFiles();
  test::WriteFiles(day, files);
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;

  // The race card changes and a results file appears; the day folder is
  // archived again.
  files["大井05R出馬表.RF"] = text::EncodeCp932("[RACE]\r\nName=一般競走\r\nDistance=1800\r\nCount=14\r\n");
  files["大井05R成績.SEI"] = test::PageText(20000);
  test::WriteFiles(day,
                   {{"大井05R出馬表.RF", files["大井05R出馬表.RF"]}, {"大井05R成績.SEI", files["大井05R成績.SEI"]}});
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  ExpectSameFiles(ExtractAll(), Expected(files));

  // Only some files added: the others stay.
  files["ソ"] = "y";
  test::WriteFiles(day, {{"ソ", "y"}});
  ASSERT_TRUE(LzhArchive::Add(archive, {day / PathFromUtf8("ソ")}, &error)) << error;
  ExpectSameFiles(ExtractAll(), Expected(files));
}

TEST_P(LzhExternalTest, KeepsTheModificationTime) {
  test::WriteFiles(day, {{"KaisaiInfo.KAI", "[KAISAI]\r\n"}}, 1173778200);
  std::string error;
  ASSERT_TRUE(LzhArchive::AddFolder(archive, day, &error)) << error;
  const std::filesystem::path to = dir / "t";
  std::filesystem::create_directories(to);
  ASSERT_EQ(RunQuietly(GetParam().extract(*program_, archive.string(), to.string())), 0);
  struct stat st {};
  ASSERT_EQ(::stat((to / "KaisaiInfo.KAI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1173778200);
}

INSTANTIATE_TEST_SUITE_P(Readers, LzhExternalTest, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace velmora
