#include "core/Environment.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// A writable folder of the executable keeps the data beside it (a portable
// copy, the build tree); an installed program's folder never does, even
// where its user can write it (cmake --install --prefix ~/.local).
TEST(Environment, ProgramFolderBesideAPortableCopyOnlyInThePerUserFolderWhenInstalled) {
  struct Case {
    const char* exeDir;
    bool writable;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/home/u/velmora", true, nullptr, "/home/u", "/home/u/velmora"},
      {"/home/u/src/build/testing/app/gui", true, "/x", "/home/u", "/home/u/src/build/testing/app/gui"},
      {"/opt/velmora", false, nullptr, "/home/u", "/home/u/.local/share/velmora"},
      {"/usr/bin", true, nullptr, "/root", "/root/.local/share/velmora"},  // root can write it
      {"/usr/local/bin", true, "", "/root", "/root/.local/share/velmora"},
      {"/home/u/.local/bin", true, nullptr, "/home/u", "/home/u/.local/share/velmora"},
      {"/tmp/unpacked/usr/bin", true, nullptr, "/home/u", "/home/u/.local/share/velmora"},
      {"/usr/bin", false, "/home/u/data", "/home/u", "/home/u/data/velmora"},
      {"/usr/bin", false, nullptr, nullptr, ""},
      {"", false, nullptr, "/home/u", "/home/u/.local/share/velmora"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProgramFolder(c.exeDir, c.writable, c.xdg, c.home).string(), c.expected)
        << c.exeDir << (c.writable ? " writable" : "");
  }
}

}  // namespace
}  // namespace velmora
