// velmora-cli in a program folder another user could reach: refused when
// others can write it; in a safe folder links planted where the tool writes
// (the settings file's temporary names, the lock file) are never written
// through; core dumps are off once the tool has started.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "app/cli/CliRun.h"
#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

struct PlantedLinks : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path home = dir / "velmora";
  std::string out;

  void SetUp() override { std::filesystem::create_directory(home); }

  int Run(std::vector<std::string> args, const std::string& input = {}) {
    std::vector<std::string> all{"velmora-cli", "--home", PathToUtf8(home)};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& a : all) argv.push_back(a.c_str());
    std::ostringstream o, e;
    std::istringstream i(input);
    const int status = cli::Run(static_cast<int>(argv.size()), argv.data(), o, e, i);
    out = o.str() + e.str();
    return status;
  }
};

TEST_F(PlantedLinks, AFolderOthersCanWriteIsRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(::chmod(home.c_str(), 0757), 0);
  EXPECT_EQ(Run({"settings", "--login"}, "12345678\n1970-01-01\n4321\n"), 1);
  EXPECT_NE(out.find("プログラムフォルダ " + PathToUtf8(home) + " は他のユーザーも書き込めます"), std::string::npos)
      << out;
  EXPECT_NE(out.find("chmod go-w " + PathToUtf8(home)), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::is_empty(home));  // no settings, no log, no lock
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  EXPECT_EQ(Run({"settings", "--login"}, "12345678\n1970-01-01\n4321\n"), 0) << out;
  ASSERT_EQ(::chmod((home / "Spat4Velmora.INI").c_str(), 0602), 0);
  EXPECT_EQ(Run({"settings"}), 1);
  EXPECT_NE(out.find("chmod 600 " + PathToUtf8(home / "Spat4Velmora.INI")), std::string::npos) << out;
}

TEST_F(PlantedLinks, TheLoginNeverGoesThroughAPlantedLink) {
  const auto victim = dir.Write("theirs.txt", "their file");
  // Where the settings file's temporary file was once written, predictably.
  for (int n = 0; n < 32; ++n) {
    std::filesystem::create_symlink(
        victim, home / ("Spat4Velmora.INI.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  }
  ASSERT_EQ(Run({"settings", "--login"}, "12345678\n1970-01-01\n4321\n"), 0) << out;
  ASSERT_EQ(Run({"settings", "--pin-stdin"}, "9876\n"), 0) << out;
  EXPECT_EQ(test::TempDir::Read(victim), "their file");
  struct stat st {};
  ASSERT_EQ(::lstat((home / "Spat4Velmora.INI").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(test::TempDir::Read(home / "Spat4Velmora.INI").find("ID=12345678"), std::string::npos);
  // The lock file a writing command takes, planted as a link: refused, and
  // the other file is not emptied.
  std::filesystem::create_symlink(victim, home / "velmora.lock");
  EXPECT_EQ(Run({"export", "--date", "2026-12-13"}), 1);
  EXPECT_NE(out.find(PathToUtf8(home / "velmora.lock")), std::string::npos) << out;
  EXPECT_EQ(test::TempDir::Read(victim), "their file");
}

TEST_F(PlantedLinks, CoreDumpsAreOffOnceTheToolHasStarted) {
  ASSERT_EQ(Run({"settings"}), 0) << out;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, 0u);
  EXPECT_EQ(limit.rlim_max, 0u);
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

}  // namespace
}  // namespace velmora
