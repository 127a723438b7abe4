// Bytes as the saved meeting page: the parser must end on any input with at
// most three meetings, each with a race count the record can hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "spat4/clsKaisaiInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static ManualClock clock(DateTime::FromCivil({2024, 5, 20, 12, 0, 0}));
  static ScriptedUserInterface ui;
  static Environment env{std::filesystem::path("/nonexistent-velmora-fuzz"), clock, ui};
  clsKaisaiInfo info(env);
  const int n = info.AnalyseKaisaiPage(text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (n < 0 || n > kMaxMeetings || n != info.KaisaiNo()) std::abort();
  for (int i = 0; i < n; ++i) {
    if (info.GetKaisai(i).RaceNo < 0 || info.GetKaisai(i).RaceNo > kMaxRaces) std::abort();
  }
  return 0;
}
