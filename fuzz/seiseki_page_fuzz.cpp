// Bytes as a saved results page: the page parser must end on any input,
// and results it accepts must come back from their own file whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Environment.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "racefiles/SeisekiConverter.h"
#include "racefiles/SeisekiFile.h"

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
  static SeisekiConverter converter(QuietEnvironment());
  if (!converter.AnalyseSeisekiPage(DecodeInput(data, size))) return 0;
  const RaceResult& result = converter.GetRaceResult();
  std::string file;
  std::string error;
  Check(SeisekiFile::Build(result, kMaxHorses, DateTime(40250.7), file, error));
  RaceResult back;
  DateTime stamp;
  const bool read = SeisekiFile::Read(file, back, stamp, error);
  Check(read && error.empty() && back.PayCount == result.PayCount &&
        back.Pay == std::accumulate(result.PayCount.begin(), result.PayCount.end(), 0));
  return 0;
}
