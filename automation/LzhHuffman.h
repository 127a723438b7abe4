#pragma once
// Static Huffman codes as the LHA block coders use them: code lengths limited
// to 16 bits, codes assigned canonically (shorter codes first, equal lengths
// in symbol order), so a code is fully described by its lengths.

#include <cstdint>
#include <vector>

namespace velmora {

class LzhHuffman {
 public:
  static constexpr int kMaxBits = 16;

  // Code lengths for the frequencies; unused symbols get 0. With fewer than
  // two used symbols every length is 0 (the block formats write such a
  // tree as "the one symbol" instead of as lengths).
  static std::vector<std::uint8_t> Lengths(const std::vector<std::uint32_t>& freq, int maxBits = kMaxBits);

  // Canonical codes for the lengths.
  static std::vector<std::uint16_t> Codes(const std::vector<std::uint8_t>& lengths);
};

}  // namespace velmora
