// Bytes as a 成績.SEI file: the reader must end on any input, and what it
// read must survive being written and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Text.h"
#include "racefiles/SeisekiFile.h"

namespace {

std::string DecodeInput(const std::uint8_t* data, std::size_t size) {
  return velmora::text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size));
}

// An invariant that does not hold is a finding.
void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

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
