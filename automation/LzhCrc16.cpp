/*
 * Computes the LHA CRC-16 byte by byte through a 256-entry table that MakeTable fills at compile
 * time.
 */
#include "automation/LzhCrc16.h"

#include <array>

namespace velmora {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    table[i] = static_cast<std::uint16_t>(r);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t LzhCrc16(std::string_view data, std::uint16_t crc) {
  unsigned r = crc;
  // The byte and the low half of the running value pick a table entry, while the high half shifts
  // down.
  for (unsigned char c : data) r = kTable[(r ^ c) & 0xFF] ^ (r >> 8);
  return static_cast<std::uint16_t>(r);
}

}  // namespace velmora
