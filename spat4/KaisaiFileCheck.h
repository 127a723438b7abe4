#pragma once
// Whether a KaisaiInfo.KAI is intact: what SaveKaisaiInfo writes, checked
// before the reader takes a meeting from it. The reader looks for its keys
// anywhere in a line and reads numbers leniently, so a garbled, cut,
// reordered or doubled file reads as another day's table (a race without a
// post time, a meeting swallowed by the one before it) unless it is refused.
//
// What is checked (the format is described in clsKaisaiInfo.h):
//   every line   code page 932 text without control characters or garbled bytes
//   header       [KaisaiInfo], KaisaiNo=1..3, Update=<date> <time>, in order
//   sections     [KaisaiID00]..[KaisaiID02] in rising order, as many as
//                KaisaiNo says; in each: Date (the day of the folder),
//                Course (a known course code, or 00 when the page named
//                none), RaceNo 01..12, the optional empty weather and going
//                keys, Kaisai as four digits, then the race lines 01R, 02R,
//                ... in order: at least RaceNo of them, all twelve when
//                another section follows (the reader reads a section up to
//                its 12R line)
//   race lines   nine columns: post time hhmm, field size 00..18, scratched
//                horses as rising two-digit numbers 01..16, "0", the name,
//                "2", the distance in metres, an empty column, the sale
//                state 0..2
// Empty lines and comment lines (";...") may stand anywhere: the reader
// skips them.

#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace velmora::kaisaifile {

// "行 n: what" when the text (UTF-8, as decoded from the file in the folder
// of `day`) is damaged; empty when it is intact.
std::string CheckKaisaiText(std::string_view utf8, DateTime day);

}  // namespace velmora::kaisaifile
