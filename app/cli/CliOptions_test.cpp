#include "app/cli/CliOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::cli {
namespace {

bool Parse(std::vector<const char*> args, GlobalOptions& options, std::string& error) {
  args.insert(args.begin(), "velmora-cli");
  return ParseGlobalOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ParseGlobalOptions, OptionsAnywhereCommandArgumentsAfterTheCommand) {
  GlobalOptions o;
  std::string error;
  ASSERT_TRUE(Parse(
      {"--home", "/h", "download", "--date", "today", "--site=https://x/p", "--ca-file", "ca.pem", "--odds-time", "1"},
      o, error))
      << error;
  EXPECT_EQ(o.home, "/h");
  EXPECT_EQ(o.site, "https://x/p");
  EXPECT_EQ(o.caFile, "ca.pem");
  EXPECT_TRUE(o.oddsTime);
  EXPECT_FALSE(o.debug);
  EXPECT_EQ(o.command, "download");
  EXPECT_EQ(o.args, (std::vector<std::string>{"--date", "today", "1"}));
  EXPECT_EQ(SwitchText(o), "/OddsTime");
  o.debug = true;
  EXPECT_EQ(SwitchText(o), "/debug /OddsTime");
}

TEST(ParseGlobalOptions, MistakesAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const std::vector<Case> cases = {
      {{"--home"}, "option --home needs a value"},
      {{"settings", "--site"}, "option --site needs a value"},
      {{"--site", "", "settings"}, "option --site needs a value"},
      {{"--site=", "settings"}, "option --site needs a value"},
      {{"--ca-file=", "settings"}, "option --ca-file needs a value"},
      {{"--site=https://a.test/", "settings", "--site", "https://b.test/"}, "option --site is given twice"},
      {{"show", "--race", "1", "--race", "2"}, "option --race is given twice"},
      {{"export", "--out=a", "--format", "csv", "--out", "b"}, "option --out is given twice"},
      {{"meetings", "--download", "--date", "today", "--download"}, "option --download is given twice"},
      {{"--verbose", "settings"}, "unknown option --verbose"},
      {{"-x"}, "unknown option -x"},
  };
  for (const Case& c : cases) {
    GlobalOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
  GlobalOptions help;
  std::string error;
  ASSERT_TRUE(Parse({"-h"}, help, error));
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(help.command.empty());
}

}  // namespace
}  // namespace velmora::cli
