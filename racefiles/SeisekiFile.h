#pragma once
// 成績.SEI, the results file of one race.
//
// Code page 932, CR LF. The writer produces (one key per line):
//
//   ;ベルモラ for Spat4 成績ファイル Version1.10
//   ;作成日：<today yyyy/mm/dd>  <now hh:mm>
//   [RaceInfo]
//   Date= Course= RaceNo= Tou=<field size> Kaisai=<Kai 00><Nichi 00> Name= Joken=
//   Truck=ダ Distance= StartTime=<hh:mm> Weather= Baba= Pay= Lap= Scratch=
//   Corner1= .. Corner4= Update=<today yyyy/mm/dd> <now hh:mm>, then an empty line
//   [RaceResult]
//   per named horse 1..16: Uma=<00> Name= Jocky= Hande= Sex= Cyaku=<place, -1 取消,
//   -2 除外, -3 中止, -4 失格> Cyakusa= Weight1= Weight2= Time= Position=, then an empty line
//   [Payment]
//   per bet type 1..9: ";" + its name, ";発売なし" when it paid nothing, and per payout
//   Pay=<running number 00> PayType=<type> PayNo=<combination> PayMoney=<yen>, then an empty line
//
// PayNo is "05" for 単勝 and 複勝, "3-5" for the bracket types, "03-11" for the
// other pair types and "03-11-12" for the triples.
//
// The reader lower-cases every line (text values come back in lower case,
// the race name and conditions are upper-cased again); a payout goes to the
// next free slot of its type, and Pay counts the payouts read.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/RaceResult.h"

namespace velmora {

class SeisekiFile {
 public:
  // The file's text (UTF-8) for results written at `now`, with Tou= the
  // given field size. False, with `error` set and `out` untouched, when a
  // bet type holds more payouts than it has slots.
  static bool Build(const RaceResult& result, std::int32_t fieldSize, DateTime now, std::string& out,
                    std::string& error);

  // The combination of a payout as the file writes it.
  static std::string FormatPayNo(BetType type, const Payment& p);

  // Bit mask of the comma-separated numbers above 0 ("3,7" sets bits 3 and 7).
  static std::int32_t GetPaybackBits(std::string_view list);

  // Reads the file's text (UTF-8) into `out`, which is cleared first. The
  // Update value goes to `updateStamp`, left alone when the file has none.
  // A malformed line (an Uma outside 1..18, a Tou outside 0..18, a PayType
  // outside 1..9, more than three PayNo parts, more payouts of a type than
  // its slots) stops the read with `error` set; what was read before it
  // stays. True when Pay ends above 0.
  static bool Read(std::string_view utf8Text, RaceResult& out, DateTime& updateStamp, std::string& error);
};

}  // namespace velmora
