// Bytes as a 出馬表.RF file: the reader must end on any input, and what it
// read must survive being written and read again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/KaisaiRecord.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/RaceformFile.h"

using velmora::fuzz::Check;
using velmora::fuzz::DecodeInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  KaisaiRecord meeting;
  meeting.StartTime[0] = DateTime(40250.6);
  RaceInfo info;
  DateTime stamp;
  std::string error;
  RaceformFile::Read(DecodeInput(data, size), meeting, 1, info, stamp, error);
  Check(info.Tou >= 0 && info.Tou <= kMaxHorses);
  RaceInfo again;
  const bool read = RaceformFile::Read(RaceformFile::Build(info, stamp), meeting, 1, again, stamp, error);
  Check(error.empty() && read == (info.Tou > 0) && again.Tou == info.Tou);
  return 0;
}
