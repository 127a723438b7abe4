// libFuzzer target for the LZH archiver. The first byte chooses:
//   even: the rest is an archive; list it and unpack every member (a
//         damaged archive must be refused, never read out of bounds);
//   odd:  the rest is file content; pack it with -lh5- and unpack it again,
//         which must give the content back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Lh5Decoder.h"
#include "automation/Lh5Encoder.h"
#include "automation/LzhArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    std::vector<velmora::LzhMember> members;
    if (!velmora::LzhArchive::ReadDirectory(rest, members)) return 0;
    std::string out;
    for (const velmora::LzhMember& m : members) {
      if (m.originalSize <= (1u << 20)) velmora::LzhArchive::Extract(rest, m, out);
    }
    return 0;
  }
  velmora::Lh5Encoder::Options options;
  options.optimalParse = (data[0] & 2) == 0;
  const std::string packed = velmora::Lh5Encoder::Compress(rest, options);
  std::string back;
  if (!velmora::Lh5Decoder::Decompress(packed, rest.size(), 13, back) || back != rest) std::abort();
  return 0;
}
