// Bytes as a saved race-card page: the page parser must end on any input,
// and a card it accepts must come back from its own file whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "racefiles/RaceformConverter.h"
#include "racefiles/RaceformFile.h"

namespace {

std::string DecodeInput(const std::uint8_t* data, std::size_t size) {
  return velmora::text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size));
}

// An invariant that does not hold is a finding.
void Check(bool holds) {
  if (!holds) std::abort();
}

const velmora::Environment& QuietEnvironment() {
  static velmora::ManualClock clock(velmora::DateTime::FromCivil({2010, 3, 13, 19, 45, 0}));
  static velmora::ScriptedUserInterface ui;
  static velmora::Environment env{std::filesystem::temp_directory_path() / "velmora-fuzz", clock, ui};
  return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static RaceformConverter converter(QuietEnvironment());
  if (!converter.AnalyseRaceformPage(DecodeInput(data, size))) return 0;
  const RaceInfo& info = converter.GetRaceInfo();
  Check(info.Tou >= 1 && info.Tou <= kMaxHorses);
  RaceInfo back;
  DateTime stamp;
  std::string error;
  const bool read =
      RaceformFile::Read(RaceformFile::Build(info, DateTime(40250.8)), KaisaiRecord{}, 1, back, stamp, error);
  Check(read && error.empty() && back.Tou == info.Tou);
  return 0;
}
