// Bytes as a 成績.SEI file: the reader must end on any input, and what it
// read must survive being written and read again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "racefiles/SeisekiFile.h"

using velmora::fuzz::Check;
using velmora::fuzz::DecodeInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  RaceResult result;
  DateTime stamp;
  std::string error;
  SeisekiFile::Read(DecodeInput(data, size), result, stamp, error);
  Check(result.Tou >= 0 && result.Tou <= kMaxHorses);
  std::string file;
  Check(SeisekiFile::Build(result, result.Tou, stamp, file, error));
  RaceResult again;
  SeisekiFile::Read(file, again, stamp, error);
  Check(error.empty() && again.PayCount == result.PayCount);
  return 0;
}
