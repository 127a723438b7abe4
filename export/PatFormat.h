#pragma once
// The two layouts of the PAT files, by the number the settings use.

#include <cstdint>

namespace velmora {

inline constexpr std::int32_t kPat98 = 1;
inline constexpr std::int32_t kPatV50 = 2;

constexpr bool IsPatFormat(std::int32_t format) { return format == kPat98 || format == kPatV50; }

}  // namespace velmora
