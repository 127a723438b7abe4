#pragma once
// The CRC-16 of LHA archives (the "ARC" CRC): polynomial x^16 + x^15 + x^2 + 1
// processed least significant bit first (0xA001 reflected), starting at 0.
// Each member's header carries it over the member's original data, and a
// level-2 header carries it over the header itself.

#include <cstdint>
#include <string_view>

namespace velmora {

// Continues `crc` over `data`; start with 0.
std::uint16_t LzhCrc16(std::string_view data, std::uint16_t crc = 0);

}  // namespace velmora
