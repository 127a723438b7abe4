/*
 * Tests the global-option parser and the way each command reports a wrong command line. Parse
 * prepends a program name, because ParseGlobalOptions starts reading at argv[1]. The command tests
 * go through cli::Run with a temporary --home, so each case passes the real start-up before the
 * command's own checks. Their expected usage text is rebuilt from the command table.
 */
#include "app/cli/CliOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/cli/CliCommand.h"
#include "app/cli/CliRun.h"
#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora::cli {
namespace {

bool Parse(std::vector<const char*> args, GlobalOptions& options, std::string& error) {
  // Without this entry the first real argument would be skipped as the program name.
  args.insert(args.begin(), "velmora-cli");
  return ParseGlobalOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ParseGlobalOptions, OptionsAnywhereCommandArgumentsAfterTheCommand) {
  GlobalOptions o;
  std::string error;
  // Global options taken before and after the command; --odds-time is a flag, so the "1" after it
  // stays a command argument, after "--date today" in order.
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
  // Only the switches that are set are written, separated by one space when both are: "/OddsTime",
  // then "/debug /OddsTime".
  EXPECT_EQ(SwitchText(o), "/OddsTime");
  o.debug = true;
  EXPECT_EQ(SwitchText(o), "/debug /OddsTime");
}

TEST(ParseGlobalOptions, MistakesAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // An empty value counts as missing whether given separately or after "="; a repeat counts
  // whether joined or separate, for global options and command options alike; an unknown option
  // before any command is refused.
  const std::vector<Case> cases = {
      {{"--home"}, "--home の値がありません。"},
      {{"settings", "--site"}, "--site の値がありません。"},
      {{"--site", "", "settings"}, "--site の値がありません。"},
      {{"--site=", "settings"}, "--site の値がありません。"},
      {{"--ca-file=", "settings"}, "--ca-file の値がありません。"},
      {{"--site=https://a.test/", "settings", "--site", "https://b.test/"}, "--site が2回指定されています。"},
      {{"show", "--race", "1", "--race", "2"}, "--race が2回指定されています。"},
      {{"export", "--out=a", "--format", "csv", "--out", "b"}, "--out が2回指定されています。"},
      {{"meetings", "--download", "--date", "today", "--download"}, "--download が2回指定されています。"},
      {{"--verbose", "settings"}, "--verbose というオプションはありません。"},
      {{"-x"}, "-x というオプションはありません。"},
  };
  for (const Case& c : cases) {
    // A fresh GlobalOptions for each case, because TakeValue treats a value already set as given
    // twice.
    GlobalOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
  GlobalOptions help;
  std::string error;
  // "-h" alone sets help without a command; RunCli prints the help before it looks for one.
  ASSERT_TRUE(Parse({"-h"}, help, error));
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(help.command.empty());
}

// Every command reads its options with the one parser: a wrong command line
// is said the same way (the command, what is wrong with which option, the
// command's usage) with status 2, before anything is read or fetched.
TEST(CommandOptions, EveryCommandSaysAWrongCommandLineTheSameWay) {
  test::TempDir home;
  // argv holds c_str pointers into args, which is not changed after they are taken, so the
  // pointers stay valid during the call.
  auto run = [&](std::vector<std::string> args, std::string& err) {
    args.insert(args.begin(), {"velmora-cli", "--home", PathToUtf8(home.path())});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream e;
    std::istringstream in;
    const int status = cli::Run(static_cast<int>(argv.size()), argv.data(), out, e, in);
    err = e.str();
    return status;
  };
  auto usage = [](std::string_view name) {
    const CliCommand* c = FindCommand(name);
    // Each row's usage is non-empty, so the single space matches what PrintUsageError writes.
    return "\n使い方: velmora-cli " + std::string(name) + " " + std::string(c->usage) + "\n";
  };
  for (const CliCommand& c : Commands()) {
    SCOPED_TRACE(std::string(c.name));
    std::string err;
    // Every command must refuse "--bogus=1" with status 2; UnknownOptionText cuts the name at '=',
    // so "=1" is not repeated.
    EXPECT_EQ(run({std::string(c.name), "--bogus=1"}, err), kExitUsage);
    EXPECT_NE(err.find("velmora-cli: " + std::string(c.name) + ": --bogus というオプションはありません。" + usage(c.name)),
              std::string::npos)
        << err;
  }
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // Each case comes from one command's own checks, except the last: a repeated --race, caught by
  // ParseGlobalOptions and reported under convert through FindCommand.
  const std::vector<Case> cases = {
      {{"archive", "--date"}, "--date の値がありません。"},
      {{"archive", "--date", "20240520"}, "--date の値 20240520 は使えません。YYYY-MM-DD の日付か today を指定してください。"},
      {{"meetings", "--date="}, "--date の値がありません。"},
      {{"meetings", "--download", "--date", "today"}, "--download は本日の開催情報を取得します。"},
      {{"calendar", "--year", "1899"}, "--year の値 1899 は使えません。"},
      {{"run", "--speed", "-1"}, "--speed の値 -1 は使えません。"},
      {{"run", "--until", "25:00"}, "--until の値 25:00 は使えません。時刻 HH:MM を指定してください。"},
      {{"settings", "--login=yes"}, "--login は値をとりません。"},
      {{"settings", "--login", "--pin-stdin"}, "--login は暗証番号も読みます。"},
      {{"download", "--race", "13"}, "--race の値 13 は使えません。1～12 のレース番号か all を指定してください。"},
      {{"download", "--kinds", "odds,bogus"}, "--kinds の値 odds,bogus は使えません。"},
      {{"convert", "--kind", "everything"}, "--kind の値 everything は使えません。"},
      {{"show"}, "--race を指定してください。"},
      {{"movement", "--race"}, "--race の値がありません。"},
      {{"tickets", "--race", "1", "--type", "単勝"}, "--type の値 単勝 は使えません。"},
      {{"tickets", "--race", "1", "--type", "馬単", "--box", "1,2", "--budget", "50"}, "--budget の値 50 は使えません。"},
      {{"export"}, "--format を指定してください。"},
      {{"export", "--format", "pat97"}, "--format の値 pat97 は使えません。pat98、patv50 か csv を指定してください。"},
      {{"export", "--format", "csv", "--kaisai-info"}, "--kaisai-info はPATファイルを書き出すときだけ使えます。"},
      {{"convert", "--race", "1", "--race=2"}, "--race が2回指定されています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.said);
    std::string err;
    EXPECT_EQ(run(c.args, err), kExitUsage);
    // The message and the usage line are each looked for somewhere in the error output, not
    // compared as the whole text.
    EXPECT_NE(err.find("velmora-cli: " + c.args[0] + ": " + c.said), std::string::npos) << err;
    EXPECT_NE(err.find(usage(c.args[0])), std::string::npos) << err;
  }
}

// What may be the login typed in the wrong place is never repeated.
TEST(CommandOptions, AStrayArgumentIsNotRepeated) {
  test::TempDir home;
  // A bare number and unknown options whose values look like a login or PIN: a non-option gives a
  // fixed sentence, and an option's text after '=' is cut off, so neither number may reach the
  // error stream.
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"settings", "12345678"}, {"settings", "--id=12345678"}, {"settings", "--pin=4321"}, {"show", "4321"}}) {
    std::vector<const char*> argv{"velmora-cli", "--home", home.path().c_str()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    EXPECT_EQ(cli::Run(static_cast<int>(argv.size()), argv.data(), out, err, in), kExitUsage) << args[1];
    EXPECT_EQ(err.str().find("12345678"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("4321"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace velmora::cli
