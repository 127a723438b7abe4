#pragma once
// Decoder for the static-Huffman LHA methods -lh4- .. -lh7- (the block
// format described in Lh5Encoder.h; they differ only in window size:
// 4, 8, 32 and 64 KiB). Meant for checking archives, so it trusts nothing:
// every table is validated, every read is bounded, and a stream that runs
// out, refers before its start or overruns the stated size is refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class Lh5Decoder {
 public:
  // Window bits of a method name ("-lh5-" -> 13); 0 when it is not one of them.
  static int WindowBits(std::string_view method);

  // Decodes exactly `originalSize` bytes into `out`; false (and why) when the
  // data are damaged.
  static bool Decompress(std::string_view packed, std::uint64_t originalSize, int windowBits, std::string& out,
                         std::string* error = nullptr);
};

}  // namespace velmora
