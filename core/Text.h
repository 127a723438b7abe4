#pragma once
// Text at the edges of the program: code page 932 (Shift_JIS as Windows
// writes it, with the NEC and IBM extensions) outside, UTF-8 inside.
//
// Everything here works on UTF-8 std::string. Positions handed to callers
// elsewhere in the program are counted in Unicode code points; these helpers
// give the means to convert.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::text {

// Code page 932 bytes -> UTF-8. Invalid byte sequences become U+FFFD.
std::string DecodeCp932(std::string_view bytes);
// The same, as code points (what the page cursor holds), without the UTF-8
// step in between. With upperCase the text comes out as UpperCaseOneForOne
// leaves it (one pass over a page where upper-casing it after would take
// another).
std::u32string DecodeCp932ToU32(std::string_view bytes, bool upperCase = false);
// Upper-cases one character for one (ß stays ß), as the page parsers
// compare their markers; CJK ideographs, kana and half-width katakana have
// no case.
void UpperCaseOneForOne(std::u32string& cps);

// UTF-8 -> code page 932 bytes. A few look-alike characters are mapped to the
// code page's own (U+301C -> U+FF5E, U+2212 -> U+FF0D, ...); characters the
// code page does not have become "?", as Windows writes them.
std::string EncodeCp932(std::string_view utf8);

// Number of bytes the text takes in code page 932 (ASCII and half-width
// katakana one byte, every other character two).
std::size_t Cp932Width(std::string_view utf8);

// UTF-8 <-> code points.
std::u32string ToU32(std::string_view utf8);
std::string FromU32(std::u32string_view cps);
void AppendUtf8(std::string& out, std::u32string_view cps);
// The code point of the UTF-8 sequence at byte i, moving i past it; a broken
// sequence reads as U+FFFD as ToU32 reads it.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i);
std::size_t CodePointCount(std::string_view utf8);
// Byte offset in utf8 of code point index cp (0-based); utf8.size() past the end.
std::size_t ByteOffsetOfCodePoint(std::string_view utf8, std::size_t cp);

// Full-width to half-width ("narrow"): full-width ASCII and the ideographic
// space to ASCII, katakana to half-width katakana (ガ -> ｶﾞ). Other text is
// left as it is.
std::string Narrow(std::string_view utf8);
// Half-width to full-width ("wide"): the reverse of Narrow.
std::string Wide(std::string_view utf8);

std::string ToUpper(std::string_view utf8);  // all letters, full-width ones too
std::string ToLower(std::string_view utf8);

// Tolerant comparison, as the Japanese locale's text comparison: letter case,
// full/half width and hiragana/katakana are not distinguished. Fold maps one
// code point to one code point so that positions in the folded text are the
// positions in the original.
char32_t FoldTolerant(char32_t c);
std::u32string FoldTolerant(std::u32string_view cps);

// 1-based code-point position of needle in haystack, searching from code
// point position start (1-based); 0 when absent or when either is empty.
std::size_t FindExact(std::string_view haystack, std::string_view needle, std::size_t start = 1);
std::size_t FindTolerant(std::string_view haystack, std::string_view needle, std::size_t start = 1);
bool EqualsTolerant(std::string_view a, std::string_view b);

// Leading and trailing ASCII spaces removed (tabs and the ideographic space kept).
std::string_view Trim(std::string_view s);
std::string_view TrimStart(std::string_view s);
std::string_view TrimEnd(std::string_view s);

// Lines of a text file, split at CR LF, LF or a lone CR.
std::vector<std::string_view> SplitLines(std::string_view text);
// The pieces between the separators, empty ones included; one piece (the
// whole text) when there is no separator. The separator must not be empty.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

// Replaces every occurrence of from (exact) by to.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

}  // namespace velmora::text
