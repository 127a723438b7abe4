// Bytes as a saved race-card page: the page parser must end on any input,
// and a card it accepts must come back from its own file whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/RaceformConverter.h"
#include "racefiles/RaceformFile.h"

using velmora::fuzz::Check;
using velmora::fuzz::DecodeInput;
using velmora::fuzz::QuietEnvironment;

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
