#pragma once
// Whether a race file is intact: what its writer produces, checked before a
// reader takes a figure from it. A file with garbled bytes, cut short, or
// with lines doubled or moved out of their block reads as other figures
// (a lost 三連単 row, a payout counted twice) without these checks, so the
// store refuses it and says which line is wrong.
//
// What is checked, per kind (the formats are described in RaceformFile.h,
// OddsFile.h and SeisekiFile.h):
//   every file   code page 932 text without control characters or garbled bytes
//   出馬表.RF    [RaceInfo] keys once each with numbers where numbers stand,
//                then one block per horse 1..Tou, in order, each with its
//                nine keys in the written order
//   オッズ.ODD   Tou, then every #ODDS section in order (01..07, 08 and 09 for
//                first horses 1..Tou), each with its lines numbered in order
//                and its fields all digits, all "-" or all "*"
//   成績.SEI     [RaceInfo] keys as above, horse blocks in rising horse order
//                with their eleven keys, payouts numbered from 01 in bet-type
//                order with a combination of the bet type's form
// A line may be swapped with the same line of another horse's block: that
// keeps the form and is not found.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::racefile {

// "行 n: what" when the text (UTF-8, as decoded from the file) is damaged;
// empty when it is intact.
std::string CheckRaceformText(std::string_view utf8);
std::string CheckOddsText(std::string_view utf8);
// The head of an odds file as the timeline reader takes it: the text up to
// the #ODDS06 line (not included), checked as CheckOddsText checks it
// through the 馬連 table, with only empty and comment lines after it.
std::string CheckOddsHeadText(std::string_view utf8);
// The same on the text's lines (text::SplitLines), for a reader that splits once.
std::string CheckOddsHeadLines(const std::vector<std::string_view>& lines);
std::string CheckSeisekiText(std::string_view utf8);

}  // namespace velmora::racefile
