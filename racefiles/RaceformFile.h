#pragma once
// 出馬表.RF, the race-card file of one race.
//
// Code page 932, CR LF. The writer produces (values in angle brackets):
//
//   ;ベルモラ for SPAT4 出馬表ファイル Version 1.10
//   ;作成日:<today yyyy/mm/dd>  <now hh:mm>
//   [RaceInfo]
//   Date=<yyyy/mm/dd>
//   Course=<course code>          RaceNo=<n>          Tou=<runners>
//   Kaisai=<Kai 00><Nichi 00>
//   Name=<race name, half-width>  Joken=<conditions, half-width>
//   Track=<surface>   Distance=<m>   StartTime=<hh:mm>   Weather=<n>   Baba=<n>
//   Scratch=<scratched horse numbers "00" joined by ",", "00" when none>
//   Update=<today yyyy/mm/dd> <now hh:mm>
//   <empty line>
//   [HorseInfo]
//   then per horse 1..Tou: Uma=<00> Waku= Name=<half-width> Sex= Jockey=<half-width>
//   Hande=<tenths of a kg> Weight1= Weight2=<change, or 初> Trainer= and an empty line
//
// (one key per line, in the order shown). The reader upper-cases every line,
// so text values come back upper-cased; it ignores Scratch and unknown keys.

#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/RaceInfo.h"

namespace velmora {

class RaceformFile {
 public:
  // The file's text (UTF-8) for a race card written at `now`.
  static std::string Build(const RaceInfo& info, DateTime now);

  // "03,07" for scratched horses 3 and 7 among the first Tou; "00" for none.
  static std::string MakeScratchList(const RaceInfo& info);

  // Reads the file's text (UTF-8) into `out`, which is cleared first.
  // A StartTime of "00:00" (or no time) takes the race's post time from the
  // meeting record. The Update value goes to `updateStamp`, which is left
  // alone when the file has none. A malformed line (an Uma outside 1..18, a
  // Tou outside 0..18, a Hande that is no number) stops the read with
  // `error` set; what was read before it stays. True when a horse entry
  // (Uma=) was read.
  static bool Read(std::string_view utf8Text, const KaisaiRecord& meeting, int race, RaceInfo& out,
                   DateTime& updateStamp, std::string& error);
};

}  // namespace velmora
