/*
 * Builds the PAT race-card (De-) and body-weight (UT-) headers and bodies from a race's RaceInfo.
 * Both headers begin with CommonHeader's shared race heading, then add their own fields, the two
 * titles and the runner count. Both bodies write kMaxHorses fixed-width slots, blank for unnamed
 * horses, then "<". All member builders record overflowing numbers in the shared notes_.
 */
#include "export/PatRaceformFile.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "export/PatFieldBuilder.h"

namespace velmora {
namespace {

// Header fields.
constexpr int kTimeWidth = 4;
constexpr int kTrackWidth = 4;
constexpr int kDistanceWidth = 4;
constexpr std::string_view kBodyWeightKind = "1200";
constexpr int kTouWidth = 2;

// Race-card body fields.
constexpr int kRunnerEntryWidth = 48;
constexpr int kBracketWidth = 1;
constexpr int kHorseNumberWidth = 2;
constexpr int kHorseNameWidth = 18;
constexpr int kJockeyWidth = 18;
constexpr int kAllowanceWidth = 2;
constexpr int kWeightCarriedWidth = 4;

// Body-weight body fields.
constexpr int kWeightEntryWidth = 10;
constexpr int kBodyWeightWidth = 3;
constexpr int kChangeWidth = 2;

constexpr std::string_view kEnd = "<";

// Apprentice marks in the order they are looked for, with their allowance.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kJockeyMarks{{{"☆", 10}, {"△", 20}, {"▲", 30}}};

// 48 bytes: the bracket comes from GetWaku with the race's runner count, and the jockey's mark is
// stripped before his name fills its 18 bytes.
void RunnerEntry(PatFieldBuilder& b, std::int32_t h, const std::string& scratch, const RaceInfo& info,
                 const clsHorseRace& hr) {
  const std::size_t e = static_cast<std::size_t>(h - 1);
  std::int32_t allowance = 0;
  const std::string jockey = PatRaceformFile::JockeyName(info.Horse.Jockey[e], allowance);
  b.Literal(" ").Number("bracket", hr.GetWaku(h, info.Tou), kBracketWidth);
  b.Number("horse", h, kHorseNumberWidth).Literal(hr.IsScratch(scratch, h) ? "9 " : "1 ");
  b.Left(text::Narrow(info.Horse.Name[e]), kHorseNameWidth).Left(jockey, kJockeyWidth);
  b.ZeroPad("allowance", allowance, kAllowanceWidth);
  b.LeftNumber("weight carried", PatRaceformFile::WeightCarried(info.Horse.Hande[e]), kWeightCarriedWidth);
}

// Ten bytes: horse, "1", body weight in three zero-padded bytes, two bytes of change magnitude, a
// sign and a space.
void WeightEntry(PatFieldBuilder& b, std::int32_t h, const RaceInfo& info) {
  const std::size_t e = static_cast<std::size_t>(h - 1);
  const std::int32_t change = info.Horse.Weight2[e];
  b.Number("horse", h, kHorseNumberWidth).Literal("1");
  b.ZeroPad("body weight", info.Horse.Weight1[e], kBodyWeightWidth);
  // A first weighing (1000) is written as a gain of "00", as the readers expect.
  if (change == kFirstWeighing) {
    b.Literal("00");
  } else {
    // abs drops the sign, which the next byte carries; a three-digit change overflows the field
    // and is noted, as the test's 120 shows.
    b.Number("weight change", std::abs(change), kChangeWidth);
  }
  // kFirstWeighing is positive, so it gets sign "1"; zero gives "3". Example: -12 writes "12" then
  // "2".
  b.Literal(change > 0 ? "1" : change < 0 ? "2" : "3").Literal(" ");
}

}  // namespace

// Takes course, date and day from info but the meeting number from meeting, converted only when
// treatJraCode_ is set.
std::string PatRaceformFile::CommonHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info,
                                          DateTime stamp) {
  const clsHorseRace hr;
  const std::int16_t kai = treatJraCode_ ? hr.ToJraKaisai(meeting.Kai) : meeting.Kai;
  PatFieldBuilder b(&notes_);
  return b.RaceHead(stamp, info.Course, info.Date, kai, info.Nichi, race).Take();
}

std::string PatRaceformFile::RaceCardHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info,
                                            DateTime stamp, const PatRaceTitle& title) {
  PatFieldBuilder b(&notes_);
  b.Literal(CommonHeader(meeting, race, info, stamp));
  b.RightNumber("post time", info.StartTime.Format("hhnn"), kTimeWidth).Left(info.Track, kTrackWidth);
  b.ZeroPad("distance", info.Distance, kDistanceWidth).Literal(title.Main()).Literal(title.Sub());
  return b.ZeroPad("runners", info.Tou, kTouWidth).Take();
}

std::string PatRaceformFile::BodyWeightHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info,
                                              DateTime stamp, const PatRaceTitle& title) {
  PatFieldBuilder b(&notes_);
  b.Literal(CommonHeader(meeting, race, info, stamp));
  b.RightNumber("stamp time", stamp.Format("hhnn"), kTimeWidth).Literal(kBodyWeightKind);
  b.Literal(title.Main()).Literal(title.Sub());
  return b.ZeroPad("runners", info.Tou, kTouWidth).Take();
}

std::string PatRaceformFile::RaceCardBody(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info) {
  const clsHorseRace hr;
  // A race number outside the meeting gives an empty scratch string instead of indexing Scratch.
  const std::string scratch = KaisaiRecord::IsRace(race) ? meeting.Scratch[KaisaiRecord::Slot(race)] : "";
  PatFieldBuilder b(&notes_);
  for (std::int32_t h = 1; h <= kMaxHorses; ++h) {
    // Slots are chosen by the name alone, not by info.Tou, so an unnamed horse inside the field is
    // still blank.
    if (info.Horse.Name[static_cast<std::size_t>(h - 1)].empty()) {
      b.Spaces(kRunnerEntryWidth);
    } else {
      RunnerEntry(b, h, scratch, info, hr);
    }
  }
  return b.Literal(kEnd).Take();
}

// The size is fixed: kMaxHorses slots of 10 bytes plus "<", 181 bytes in the test.
std::string PatRaceformFile::BodyWeightBody(const RaceInfo& info) {
  PatFieldBuilder b(&notes_);
  for (std::int32_t h = 1; h <= kMaxHorses; ++h) {
    if (info.Horse.Name[static_cast<std::size_t>(h - 1)].empty()) {
      b.Spaces(kWeightEntryWidth);
    } else {
      WeightEntry(b, h, info);
    }
  }
  return b.Literal(kEnd).Take();
}

std::string PatRaceformFile::JockeyName(std::string_view jockey, std::int32_t& allowance) {
  allowance = 0;
  // Trimmed and held as UTF-32, so the erase below removes a whole character. A mark anywhere sets
  // the allowance, but the erase always takes the first character.
  std::u32string name = text::ToU32(text::Trim(jockey));
  for (const auto& [mark, kg] : kJockeyMarks) {
    if (text::FindExact(text::FromU32(name), mark) == 0) continue;
    allowance = kg;
    // The mark stands in front of the name: the first character goes.
    if (!name.empty()) name.erase(0, 1);
    break;
  }
  return text::FromU32(name);
}

std::string PatRaceformFile::WeightCarried(std::int32_t hande) {
  // Tenths of a kilogram: 0 gives two full-width spaces, 540 gives ５４, 545 goes through OddsText
  // as 54.5.
  if (hande == 0) return "　　";
  if (hande % 10 == 0) return text::Wide(std::to_string(hande / 10));
  return PatFieldBuilder::OddsText(hande);
}

}  // namespace velmora
