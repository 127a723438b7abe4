#pragma once
// A suite of the tool's tests on one simulated day, made once for the suite
// with the options the suite names (`static test::SimOddsDayOptions
// DayOptions()`), and the tool run on its program folder.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CliRun.h"
#include "program/testsupport/SimOddsDay.h"

namespace velmora::test {

template <typename Suite>
struct SimDayCliTest : ::testing::Test {
  static inline SimOddsDay* day = nullptr;

  static void SetUpTestSuite() {
    day = new SimOddsDay;
    if (!day->Make(Suite::DayOptions())) FAIL() << day->Error();
  }
  static void TearDownTestSuite() {
    delete day;
    day = nullptr;
  }

  int Cli(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<const char*> argv{"velmora-cli", "--home", day->Home().c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o;
    std::ostringstream e;
    std::istringstream in;
    const int status = cli::Run(static_cast<int>(argv.size()), argv.data(), o, e, in);
    out = o.str();
    err = e.str();
    return status;
  }
};

}  // namespace velmora::test
