#pragma once
// The three files a race has, each made from pages of its own: the race
// card (出馬表.RF), the results (成績.SEI) and the odds (オッズ.ODD). The
// download pass, the re-conversion, the download selection window, the odds
// browser's loader and the terminal tool all name them by this one
// enumeration; its table gives every other numbering a kind has.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

// In the order a download pass and a re-conversion take them.
enum class RaceFileKind { Raceform, Seiseki, Odds };
inline constexpr std::size_t kRaceFileKinds = 3;

struct RaceFileKindTraits {
  RaceFileKind kind;
  std::string_view name;          // "出馬表": the windows' and the log's word
  std::string_view toolArgument;  // "raceform": the tool's convert --kind value
  int bit;  // its bit in a set of kinds (ConversionRequest::kinds)
};

inline constexpr std::array<RaceFileKindTraits, kRaceFileKinds> kRaceFileKindTable{{
    {RaceFileKind::Raceform, "出馬表", "raceform", 1},
    {RaceFileKind::Seiseki, "成績", "results", 4},
    {RaceFileKind::Odds, "オッズ", "odds", 2},
}};

constexpr std::size_t Index(RaceFileKind k) { return static_cast<std::size_t>(k); }
constexpr const RaceFileKindTraits& Traits(RaceFileKind k) { return kRaceFileKindTable[Index(k)]; }
constexpr std::string_view RaceFileKindName(RaceFileKind k) { return Traits(k).name; }
constexpr int RaceFileKindBit(RaceFileKind k) { return Traits(k).bit; }

// Every kind's bit: the set of all kinds.
inline constexpr int kAllRaceFileKinds = [] {
  int bits = 0;
  for (const RaceFileKindTraits& t : kRaceFileKindTable) bits |= t.bit;
  return bits;
}();

// The pass order (the enumeration's own).
inline constexpr std::array<RaceFileKind, kRaceFileKinds> kRaceFileKindsInPassOrder{
    RaceFileKind::Raceform, RaceFileKind::Seiseki, RaceFileKind::Odds};
// The order the windows list them in: the download selection window's
// columns, the odds browser's report of files it could not read.
inline constexpr std::array<RaceFileKind, kRaceFileKinds> kRaceFileKindsShown{RaceFileKind::Odds, RaceFileKind::Raceform,
                                                                              RaceFileKind::Seiseki};

// The kind the terminal tool's argument names ("raceform", "odds", "results").
constexpr std::optional<RaceFileKind> RaceFileKindOfArgument(std::string_view argument) {
  for (const RaceFileKindTraits& t : kRaceFileKindTable)
    if (t.toolArgument == argument) return t.kind;
  return std::nullopt;
}

}  // namespace velmora
