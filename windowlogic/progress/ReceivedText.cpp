/*
 * Formats a byte count as KB with one decimal, or as MB from 10 MB on. Integer division cuts
 * rather than rounds: 103 bytes gives 1030 / 1024 = 1 tenth, "0.1KB".
 */
#include "windowlogic/progress/ReceivedText.h"

namespace velmora::windowlogic {

std::string ReceivedText(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024;
  constexpr std::uint64_t kMegaFrom = 10 * kKilo * kKilo;
  const bool mega = bytes >= kMegaFrom;
  const std::uint64_t unit = mega ? kKilo * kKilo : kKilo;
  const std::uint64_t tenths = bytes * 10 / unit;
  return "受信：" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (mega ? "MB" : "KB");
}

}  // namespace velmora::windowlogic
