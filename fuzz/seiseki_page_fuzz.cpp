// Bytes as a saved results page: the page parser must end on any input,
// and results it accepts must come back from their own file whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/SeisekiConverter.h"
#include "racefiles/SeisekiFile.h"

using velmora::fuzz::Check;
using velmora::fuzz::DecodeInput;
using velmora::fuzz::QuietEnvironment;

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
