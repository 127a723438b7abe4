/*
 * Pins down clsCommon's behaviour, mostly with table-driven cases checked one by one. Cursor cases
 * on saved pages run twice, through an HtmlBuffer and through the std::string form, and both must
 * give the same result, rest and separator. RemoveTag and GetHtmlLine are also compared with a
 * reference written piece by piece, over every short string built from a few markup pieces. The
 * file, log and clock tests share FileFixture: its Environment ties a temporary program folder, a
 * manual clock and a scripted UI to one clsCommon, and the log read back is the clock's day file.
 */
#include "core/clsCommon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/HtmlBuffer.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

using C = clsCommon;

// --- Lines of the program's files ------------------------------------------------

TEST(SeparateStringTest, CountsPiecesAndSlots) {
  // The expected leading pieces are in first; the slot after the last of them must be empty.
  struct Case {
    std::string src, sep;
    std::int32_t count;
    std::vector<std::string> first;
  };
  // Worked case: "  x = 1  " is trimmed to "x = 1" and split at "=". The rest " 1" is trimmed to
  // "1", but "x " keeps the space before its separator. In "a, b ,c", piece 2 is "b " for the same
  // reason.
  const std::vector<Case> cases{
      {"", ",", 1, {""}},
      {"a\\b\\", "\\", 3, {"a", "b", ""}},
      {"a, b ,c", ",", 3, {"a", "b ", "c"}},
      {"  x = 1  ", "=", 2, {"x ", "1"}},
      {"no separator", ",", 1, {"no separator"}},
      // Only the first search is tolerant: a full-width comma splits there, not later.
      {"a，b,c", ",", 3, {"a", "b", "c"}},
      {"a,b，c", ",", 2, {"a", "b，c"}},
      {"key==v", "==", 2, {"key", "v"}},
  };
  for (const Case& c : cases) {
    // Seeding with "stale" shows that earlier content does not survive into the result.
    std::vector<std::string> pieces{"stale"};
    EXPECT_EQ(C::SeparateString(c.src, pieces, c.sep), c.count) << c.src;
    ASSERT_EQ(pieces.size(), 10u) << c.src;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(pieces[i], c.first[i]) << c.src << " piece " << i + 1;
    EXPECT_EQ(pieces[c.first.size()], "") << c.src;
  }
}

TEST(SeparateStringTest, GrowsPastTenSlots) {
  std::vector<std::string> pieces;
  // Twelve pieces grow the vector to exactly 12 slots, so the 10-slot minimum is not a cap.
  EXPECT_EQ(C::SeparateString("1,2,3,4,5,6,7,8,9,10,11,12", pieces, ","), 12);
  ASSERT_EQ(pieces.size(), 12u);
  EXPECT_EQ(pieces[9], "10");
  EXPECT_EQ(pieces[11], "12");
}

TEST(EraseCommentTest, StripsCommentsTabsAndQuotes) {
  // The ";" in "a=\"x;y\"" still cuts the line, and the quotes go after that, giving "a=x". A TAB
  // only cuts when something comes before it.
  const std::vector<std::pair<std::string, std::string>> cases{
      {";header line", ""},           {"key=\"v\" ;comment", "key=v"},
      {"key=v\tremark", "key=v"},     {"\tkey=v", "\tkey=v"},  // a TAB in the first place cuts nothing
      {"  key = v  ", "  key = v  "},                          // without a comment nothing is trimmed
      {"a=\"x;y\"", "a=x"},           {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(C::EraseComment(in), out) << in;
}

TEST(GetLongTest, ReadsNumbersAndGivesZeroForTheRest) {
  struct Case {
    std::string src;
    std::int32_t start, size, value;
  };
  // Worked cases: "12345" from 3 for 2 reads "34". In " -12 " the size 0 means the whole text, so
  // start 99 is ignored. 2.5, 3.5 and -2.5 round half to even, giving 2, 4 and -2. In "第5競走" the 5
  // is code point 2.
  const std::vector<Case> cases{
      {"12345", 3, 2, 34},
      {"1,234", 1, 0, 1234},
      {"abc", 1, 0, 0},
      {" -12 ", 99, 0, -12},
      {"2.5", 1, 0, 2},
      {"3.5", 1, 0, 4},
      {"-2.5", 1, 0, -2},
      {"第5競走", 2, 1, 5},
      {"12", 0, 1, 0},
      {"12", 5, 2, 0},
      {"2147483647", 1, 0, 2147483647},
      {"2147483648", 1, 0, 0},  // outside 32 bits
      {"", 1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(C::GetLong(c.src, c.start, c.size), c.value) << c.src;
  EXPECT_FLOAT_EQ(C::GetSingle("12.5"), 12.5F);
  // "x1.25y" from code point 2 for 4 reads "1.25"; a second decimal point makes "1.2.3" no number.
  EXPECT_FLOAT_EQ(C::GetSingle("x1.25y", 2, 4), 1.25F);
  EXPECT_FLOAT_EQ(C::GetSingle("1.2.3"), 0.0F);
}

TEST(TrimFieldTest, AlignsInCodePage932Bytes) {
  struct Case {
    std::string src;
    std::int32_t length;
    std::string right, left;
  };
  // Full-width letters take 2 bytes each, so 6 bytes hold 3 of them. For "表示" in 3 right-aligned
  // bytes, the last 3 bytes are 示 plus the trailing byte of 表, and that half character becomes a
  // space: " 示".
  const std::vector<Case> cases{
      {"123456", 5, "23456", "12345"},
      {"12.3", 5, " 12.3", "12.3 "},
      {"", 3, "   ", "   "},
      {"abc", 0, "", ""},
      {"abc", -1, "", ""},
      {"ａｂｃｄ", 6, "ｂｃｄ", "ａｂｃ"},
      {"ｱｲｳ", 2, "ｲｳ", "ｱｲ"},  // half-width katakana take one byte
      // 表 is 0x95 0x5C: its second byte must not come back as a backslash.
      {"表", 1, " ", " "},
      {"a表", 2, "表", "a "},
      {"表示", 3, " 示", "表 "},
      {"ソ表", 3, " 表", "ソ "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(C::TrimRight(c.src, c.length), c.right) << c.src << " in " << c.length;
    EXPECT_EQ(C::TrimLeft(c.src, c.length), c.left) << c.src << " in " << c.length;
    // A width of 0 or less gives the empty text, whose width is 0, so only positive lengths are
    // checked against the exact byte width.
    if (c.length > 0) {
      EXPECT_EQ(text::Cp932Width(C::TrimRight(c.src, c.length)), static_cast<std::size_t>(c.length));
      EXPECT_EQ(text::Cp932Width(C::TrimLeft(c.src, c.length)), static_cast<std::size_t>(c.length));
    }
  }
}

TEST(RemoveLFTabTest, JoinPiecesButKeepATextOfSeparatorsOnly) {
  // Only "\n" goes, so CRLF leaves "a\r". A text made of nothing but line feeds comes back whole.
  EXPECT_EQ(C::RemoveLF("a\r\nb\n\nc"), "a\rbc");
  EXPECT_EQ(C::RemoveLF("\n\n"), "\n\n");
  EXPECT_EQ(C::RemoveLF(""), "");
  // The pieces " a ", " b ", "" and " c d " trim to "a", "b", "" and "c d", joined as "abc d". "
  // \t " holds only TABs and spaces and comes back as it was.
  EXPECT_EQ(C::RemoveTAB(" a \t b\t\t c d "), "abc d");
  EXPECT_EQ(C::RemoveTAB("\t\t"), "\t\t");
  EXPECT_EQ(C::RemoveTAB(" \t "), " \t ");
  EXPECT_EQ(C::RemoveTAB("plain"), "plain");
}

// --- Saved pages ----------------------------------------------------------------------

TEST(RemoveTagTest, DropsMarkupAndNonBreakingSpaces) {
  // A ">" with no "<" before it drops all text up to it ("x>y" gives "y"). An unclosed "<" drops
  // the rest ("a<b" gives "a"). "&amp;" is left as it is.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"<td class=\"x\">3<br>4</td>", "34"},
      {"A&nbsp;B<", "A B"},
      {"x>y", "y"},
      {"a<b", "a"},
      {"  plain text  ", "plain text"},
      {"a&NbSp;b&amp;c", "a b&amp;c"},
      {"a＆ｎｂｓｐ；b", "a b"},  // tolerant: full-width spelling too
      {"<b>馬名</b>  ", "馬名"},
      {"1>2>3<x", "3"},
      {"<a<b>c", "c"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(C::RemoveTag(in), out) << in;
}

// The rule spelled out piece by piece (next '<', next '>'), against the
// one-pass form, on every short mix of markup characters; the cursor form
// of a page cell must give the same.
TEST(RemoveTagTest, OnePassAgreesWithThePieceByPieceRule) {
  // Each step looks for the next "<" and the next ">". When "<" comes first, the text before it is
  // kept and the scan jumps past the ">". When ">" comes first or stands alone, everything through
  // it is dropped. When only "<" remains, the text before it is kept and the scan stops.
  auto reference = [](std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
      const std::size_t lt = s.find('<', i);
      const std::size_t gt = s.find('>', i);
      if (lt == std::string_view::npos && gt == std::string_view::npos) {
        out.append(s.substr(i));
        break;
      }
      if (lt != std::string_view::npos && gt != std::string_view::npos && lt < gt) {
        out.append(s.substr(i, lt - i));
        i = gt + 1;
      } else if (gt != std::string_view::npos) {
        i = gt + 1;
      } else {
        out.append(s.substr(i, lt - i));
        break;
      }
    }
    return std::string(text::Trim(out));
  };
  const std::string alphabet = "<>a ";
  // All strings of 0 to 7 characters over "<>a " are tried: 21845 strings.
  for (int len = 0; len <= 7; ++len) {
    std::vector<std::size_t> digits(static_cast<std::size_t>(len), 0);
    while (true) {
      std::string s;
      for (std::size_t d : digits) s += alphabet[d];
      ASSERT_EQ(C::RemoveTag(s), reference(s)) << s;
      HtmlBuffer cell(s + "|");
      // GetHtmlLine returns the text through the first character of the marker, so the reference
      // gets the "|" appended too.
      ASSERT_EQ(C::GetHtmlLine(cell, 1, "|"), reference(s + "|")) << s;  // the cell keeps the '|'

      // The digits count like an odometer, first digit fastest. When the last digit wraps, k
      // reaches the size and the loop ends; length 0 stops after the empty string.
      std::size_t k = 0;
      while (k < digits.size() && ++digits[k] == alphabet.size()) digits[k++] = 0;
      if (k == digits.size()) break;
    }
  }
  // Cells ending in a tag, the usual shape of a page cell among the others.
  const std::vector<std::string> pieces{"<td>", "<", ">", "1.5", " ", "</i>", "&", "ア"};
  // Sequences of 1 to 5 of the 8 pieces are tried, and "</i>" ends the first cell found.
  for (int len = 1; len <= 5; ++len) {
    std::vector<std::size_t> digits(static_cast<std::size_t>(len), 0);
    while (true) {
      std::string s;
      for (std::size_t d : digits) s += pieces[d];
      // The expected text runs through the "<" of the first "</i>". The reference drops that
      // unclosed "<", just as GetHtmlText drops it.
      const std::size_t end = s.find("</i>");
      HtmlBuffer cell(s);
      ASSERT_EQ(C::GetHtmlLine(cell, 1, "</i>"), end == std::string::npos ? "" : reference(s.substr(0, end + 1))) << s;
      // Not found, the cursor still moves by the length of `until` less one.
      const std::u32string rest = text::ToU32(end == std::string::npos ? s : s.substr(end + 4));
      ASSERT_EQ(cell.Text(), text::FromU32(std::u32string_view(rest).substr(
                                 end == std::string::npos ? std::min<std::size_t>(3, rest.size()) : 0)))
          << s;
      std::size_t k = 0;
      while (k < digits.size() && ++digits[k] == pieces.size()) digits[k++] = 0;
      if (k == digits.size()) break;
    }
  }
}

// Positions are 1-based code points: "a" stands at index 3 of "xx a  b yy", which is position 4.
TEST(InstrHtmlTest, FindsTolerantlyAndRewritesTheNeedleForADoubleSpace) {
  std::string needle = "a b";
  EXPECT_EQ(C::InstrHtml("xx a  b yy", needle), 4u);
  EXPECT_EQ(needle, "a  b");

  needle = "a b c";  // the second gap is the double one
  // Doubling the first gap gives "a  b c", which is absent. The second gap gives "a b  c", found
  // at 1, and that spelling replaces the needle.
  EXPECT_EQ(C::InstrHtml("a b  c", needle), 1u);
  EXPECT_EQ(needle, "a b  c");

  needle = "ＡＢＣ";
  // The full-width needle matches ASCII "abc" at 2, and since the spelling as given was found, the
  // needle stays unchanged.
  EXPECT_EQ(C::InstrHtml("xabcx", needle), 2u);
  EXPECT_EQ(needle, "ＡＢＣ");  // found as it is: not rewritten

  needle = "abc";
  EXPECT_EQ(C::InstrHtml("a b c", needle), 0u);
  EXPECT_EQ(needle, "abc");
  needle = "a b";
  // Three spaces are never matched, because only one single space is doubled.
  EXPECT_EQ(C::InstrHtml("a   b", needle), 0u);  // only one space is ever doubled
  EXPECT_EQ(needle, "a b");
  EXPECT_EQ(C::InstrHtml("", needle), 0u);
  needle.clear();
  EXPECT_EQ(C::InstrHtml("text", needle), 0u);
}

// Every cursor case runs through the page buffer and through the plain
// string form, which must agree.
struct CursorCase {
  std::string name;
  std::string src;
  std::string sep1;
  std::string sep2;
  bool fuzy;
  bool tag;
  std::string result;
  std::string rest;
  std::string sep1After;
};

TEST(GetHtmlTextTest, CutsFromSeparator1ThroughSeparator2) {
  // Worked case "cell": FuzyMode true finds "<td>" exactly, and the text through the "<" of
  // "</td>" is "<td>1<", which loses its markup to give "1". The cursor moves past "</td>". In
  // "separator2 inside separator1", the ">" of "<a>" ends the text, so Separator2 is searched from
  // where Separator1 starts. For "separator2 absent", the cursor stands at "<td>1" and moves on 4,
  // the length of "</tr>" less one, leaving "1".
  const std::vector<CursorCase> cases{
      {"cell", "<tr><td>1</td><td>2</td></tr>", "<td>", "</td>", true, false, "1", "<td>2</td></tr>", "<td>"},
      {"markup kept", "<tr><td>1</td><td>2</td></tr>", "<td>", "</td>", true, true, "<td>1<", "<td>2</td></tr>",
       "<td>"},
      {"full-width cell", "<TD>馬名</TD>x", "<TD>", "</TD>", true, false, "馬名", "x", "<TD>"},
      {"separator1 absent", "<td>1</td>", "<th>", "</td>", true, false, "", "<td>1</td>", "<th>"},
      // The buffer stands at Separator1 and loses length(Separator2) - 1 characters.
      {"separator2 absent", "xx<td>1", "<td>", "</tr>", true, false, "", "1", "<td>"},
      {"exact mode keeps case", "<TD>1</TD>", "<td>", "</TD>", true, false, "", "<TD>1</TD>", "<td>"},
      {"tolerant mode", "<TD>1</TD>", "<td>", "</TD>", false, false, "1", "", "<td>"},
      {"double space rewrite", "<b>Race  Name</b>rest", "Race Name", "</b>", false, true, "Race  Name<", "rest",
       "Race  Name"},
      {"separator2 inside separator1", "<a>b</a>", "<a>", ">", true, true, "<a>", "b</a>", "<a>"},
      {"shorter than the cut", "<i>", "<i>", "</i>", true, true, "", "", "<i>"},
  };
  for (const CursorCase& c : cases) {
    HtmlBuffer buf(c.src);
    std::string sep1 = c.sep1;
    EXPECT_EQ(C::GetHtmlText(buf, sep1, c.sep2, c.fuzy, c.tag), c.result) << c.name;
    EXPECT_EQ(buf.Text(), c.rest) << c.name;
    EXPECT_EQ(sep1, c.sep1After) << c.name;

    std::string src = c.src;
    sep1 = c.sep1;
    EXPECT_EQ(C::GetHtmlText(src, sep1, c.sep2, c.fuzy, c.tag), c.result) << c.name << " (string)";
    EXPECT_EQ(src, c.rest) << c.name << " (string)";
    EXPECT_EQ(sep1, c.sep1After) << c.name << " (string)";
  }
}

TEST(GetHtmlTextTest, LiteralSeparatorsAreNeverRewritten) {
  // A const std::string binds to the string_view overload, so the tolerant match "a  b" is used
  // but not written back.
  const std::string kept = "a b";
  HtmlBuffer buf("<p>a  b</p>");
  EXPECT_EQ(C::GetHtmlText(buf, kept, "</p>", false, true), "a  b<");
  EXPECT_EQ(kept, "a b");
}

TEST(CutHtmlTextTest, MovesPastTheSeparatorWithTheOppositeModeSense) {
  // Here true means tolerant, so lower-case "<table>" finds "<TABLE>". With the rewrite, the
  // cursor moves past the 4 characters of "a  b", leaving "|rest".
  const std::vector<CursorCase> cases{
      {"tolerant", "<TABLE><tr>x", "<table>", "", true, false, "", "<tr>x", "<table>"},
      {"exact misses", "<TABLE><tr>x", "<table>", "", false, false, "", "<TABLE><tr>x", "<table>"},
      {"exact", "<TABLE><tr>x", "<tr>", "", false, false, "", "x", "<tr>"},
      {"rewritten length", "a  b|rest", "a b", "", true, false, "", "|rest", "a  b"},
      {"absent", "abc", "zz", "", true, false, "", "abc", "zz"},
  };
  for (const CursorCase& c : cases) {
    HtmlBuffer buf(c.src);
    std::string sep = c.sep1;
    C::CutHtmlText(buf, sep, c.fuzy);
    EXPECT_EQ(buf.Text(), c.rest) << c.name;
    EXPECT_EQ(sep, c.sep1After) << c.name;

    std::string src = c.src;
    sep = c.sep1;
    C::CutHtmlText(src, sep, c.fuzy);
    EXPECT_EQ(src, c.rest) << c.name << " (string)";
    EXPECT_EQ(sep, c.sep1After) << c.name << " (string)";
  }
}

TEST(GetHtmlLineTest, StartsAtAPosition) {
  std::string src = "ab<i>c</i>d";
  EXPECT_EQ(C::GetHtmlLine(src, 0, "</i>"), "");
  EXPECT_EQ(src, "ab<i>c</i>d");
  // From position 3, the text "<i>c<" loses its markup to give "c", and the cursor moves past
  // "</i>", leaving "d".
  EXPECT_EQ(C::GetHtmlLine(src, 3, "</i>"), "c");
  EXPECT_EQ(src, "d");
  HtmlBuffer buf("ab<i>c</i>d");
  EXPECT_EQ(C::GetHtmlLine(buf, -1, "</i>"), "");
  EXPECT_EQ(C::GetHtmlLine(buf, 1, "</i>"), "abc");
  EXPECT_EQ(buf.Text(), "d");
}

// A race-card table read the way the converters read it: cut to the table,
// then row by row and cell by cell.
TEST(CursorScanTest, WalksATableCellByCell) {
  std::string page = "<HTML><TABLE CLASS=\"X\">";
  for (int r = 1; r <= 3; ++r) {
    page += "<TR><TD ALIGN=\"R\">" + std::to_string(r) + "</TD><TD ALIGN=\"L\">馬" + std::to_string(r) +
            "&nbsp;</TD></TR>\r\n";
  }
  page += "</TABLE></HTML>";
  HtmlBuffer buf(page);
  // The tolerant search finds the upper-case table start from a lower-case needle with quotes.
  C::CutHtmlText(buf, "<table class=\"x\">", true);
  std::vector<std::string> cells;
  while (buf.FirstOf({"<TR>", "</TABLE>"}) == 0) {
    // The row keeps its markup (Tag true) so that its cells can be cut from it again. Each cell is
    // cut without markup, and its "&nbsp;" becomes a trimmed space, so "馬1&nbsp;" gives "馬1".
    HtmlBuffer row(C::GetHtmlText(buf, "<TR>", "</TR>", true, true));
    while (row.Contains("<TD ")) cells.push_back(C::GetHtmlText(row, "<TD ", "</TD>", true, false));
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"1", "馬1", "2", "馬2", "3", "馬3"}));
  // The cursor stops right after the last "</TR>", so the CRLF after it stays.
  EXPECT_EQ(buf.Text(), "\r\n</TABLE></HTML>");
}

// --- Flag words and sorting --------------------------------------------------------

TEST(BitTest, Bits1To31Only) {
  // Bit n has the value 1 << (n - 1): bit 12 is 2048, and 4095 holds bits 1 to 12.
  EXPECT_EQ(C::SetBit(0, 12, true), 2048);
  EXPECT_TRUE(C::GetBit(4095, 12));
  EXPECT_FALSE(C::GetBit(2047, 12));
  EXPECT_EQ(C::SetBit(4095, 1, false), 4094);
  EXPECT_EQ(C::SetBit(0, 31, true), 0x40000000);
  EXPECT_TRUE(C::GetBit(0x7FFFFFFF, 31));
  for (std::int32_t v : {0, 1, -1, 0x7FFFFFFF}) {
    for (std::int32_t bit : {0, 32, -1}) {
      EXPECT_FALSE(C::GetBit(v, bit)) << v << " bit " << bit;
      EXPECT_EQ(C::SetBit(v, bit, true), v);
      EXPECT_EQ(C::SetBit(v, bit, false), v);
    }
  }
  EXPECT_EQ(C::BitToString(5), std::string(28, '0') + "101");
  EXPECT_EQ(C::BitToString(0x40000000), "1" + std::string(30, '0'));
  // -1 gives 31 ones because bit 32, the sign bit, is never shown.
  EXPECT_EQ(C::BitToString(-1), std::string(31, '1'));
}

TEST(QuickSortTest, TieOrderOfTheMiddlePivotPartition) {
  struct Case {
    std::vector<std::int32_t> keys, index;
    std::int32_t mode;
    std::vector<std::int32_t> sortedKeys, sortedIndex;
  };
  // Slot 0 is unused: the ranges run over 1..n as the callers' arrays do.
  const std::vector<Case> cases{
      {{0, 5, 3, 5, 1}, {0, 1, 2, 3, 4}, 2, {0, 5, 5, 3, 1}, {0, 3, 1, 2, 4}},
      {{0, 5, 3, 5, 1}, {0, 1, 2, 3, 4}, 1, {0, 1, 3, 5, 5}, {0, 4, 2, 3, 1}},
      {{0, 2, 2, 2}, {0, 1, 2, 3}, 1, {0, 2, 2, 2}, {0, 2, 1, 3}},
      {{0, 7}, {0, 1}, 1, {0, 7}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> keys = c.keys;
    std::vector<std::int32_t> index = c.index;
    C::QuickSort(keys, index, 1, static_cast<std::int32_t>(keys.size()) - 1, c.mode);
    EXPECT_EQ(keys, c.sortedKeys);
    EXPECT_EQ(index, c.sortedIndex);
  }
}

TEST(QuickSortTest, SortsAndCarriesTheIndex) {
  // The fixed seed makes the run repeatable. Keys in -10..39 over 500 slots give many ties.
  // keys[i] == original[index[i]] shows that Index moved in step with the keys.
  std::mt19937 rng(7);
  std::vector<std::int32_t> original(500);
  for (auto& k : original) k = static_cast<std::int32_t>(rng() % 50) - 10;
  for (std::int32_t mode : {1, 2}) {
    std::vector<std::int32_t> keys = original;
    std::vector<std::int32_t> index(keys.size());
    std::iota(index.begin(), index.end(), 0);
    C::QuickSort(keys, index, 0, static_cast<std::int32_t>(keys.size()) - 1, mode);
    if (mode == 1) {
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    } else {
      EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend()));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], original[static_cast<std::size_t>(index[i])]);
  }
}

TEST(QuickSortTest, BadRangesAndModesChangeNothing) {
  const std::vector<std::int32_t> original{3, 1, 2};
  struct Case {
    std::int32_t start, end, mode;
  };
  // The cases are an end past a 3-slot array, a negative start, a start after the end, and modes 0
  // and 3.
  for (const Case& c : std::vector<Case>{{0, 3, 1}, {-1, 2, 1}, {2, 0, 1}, {0, 2, 0}, {0, 2, 3}}) {
    std::vector<std::int32_t> keys = original;
    std::vector<std::int32_t> index{1, 2, 3};
    C::QuickSort(keys, index, c.start, c.end, c.mode);
    EXPECT_EQ(keys, original) << c.start << ".." << c.end << " mode " << c.mode;
  }
  std::vector<std::int32_t> keys = original;
  // An index shorter than the range also leaves the keys unsorted.
  std::vector<std::int32_t> shortIndex{1, 2};
  C::QuickSort(keys, shortIndex, 0, 2, 1);
  EXPECT_EQ(keys, original);
}

// --- Paths and files -----------------------------------------------------------------

TEST(PathTest, SplitsAndJoinsOnSlash) {
  // GetPath keeps the trailing "/", and GetFilename of "dir/" is empty.
  EXPECT_EQ(C::GetPath("/data/2010/03月13日/大井01R出馬表.RF"), "/data/2010/03月13日/");
  EXPECT_EQ(C::GetPath("file.txt"), "file.txt");
  EXPECT_EQ(C::GetPath("dir/"), "dir/");
  EXPECT_EQ(C::GetFilename("/data/2010/大井01R出馬表.RF"), "大井01R出馬表.RF");
  EXPECT_EQ(C::GetFilename("file.txt"), "file.txt");
  EXPECT_EQ(C::GetFilename("dir/"), "");
  EXPECT_EQ(C::ConcatenateFilePath("/tmp", "a.htm"), "/tmp/a.htm");
  EXPECT_EQ(C::ConcatenateFilePath("/tmp/", "a.htm"), "/tmp/a.htm");
  EXPECT_EQ(C::ConcatenateFilePath("", "a.htm"), "a.htm");
}

// Members are built in declaration order, so dir, clock and ui exist before env refers to them,
// and env before common. The clock's date names the log file read by Log.
struct FileFixture : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 15})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  clsCommon common{env};

  std::string Log() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")); }
};

TEST_F(FileFixture, MakeFoldersCreatesEveryFolderButNotTheFileName) {
  // "file.txt" holds ".", so it is taken for a file name and not created.
  EXPECT_TRUE(common.MakeFolders((dir / "a/b/file.txt").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a/b/file.txt"));

  // A dotted folder in the middle of the path is still a folder.
  EXPECT_TRUE(common.MakeFolders((dir / "x/v1.2/y/data.htm").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x/v1.2/y"));
  EXPECT_TRUE(common.MakeFolders((dir / "p/q.d/").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p/q.d"));
  // "s" has no ".", so it is made as a folder, and the empty piece of "//" adds nothing.
  EXPECT_TRUE(common.MakeFolders((dir / "p//r/s").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p/r/s"));
  EXPECT_TRUE(common.MakeFolders(dir / "2010/03月13日/"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "2010/03月13日"));
  EXPECT_EQ(Log(), "");
}

TEST_F(FileFixture, MakeFoldersLogsAFailureAndKeepsWhatItMade) {
  // A file named "blocker" stands where a folder is needed, so the creation of "a/blocker/c" fails
  // after "a" exists.
  dir.Write("a/blocker", "a file where a folder should be");
  const std::string path = (dir / "a/blocker/c/").string();
  EXPECT_FALSE(common.MakeFolders(path));
  const std::string log = Log();
  EXPECT_NE(log.find("\"MakeFolder\",\"0\","), std::string::npos) << log;
  EXPECT_NE(log.find("(" + path + ")\""), std::string::npos) << log;
  EXPECT_EQ(text::SplitLines(log).size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a"));
}

TEST_F(FileFixture, ChangeFileTimeSetsJapanTimeOnExistingFilesOnly) {
  const auto file = dir.Write("page.htm", "x");
  const DateTime when = DateTime::FromCivil({2009, 12, 31, 23, 59, 58});
  C::ChangeFileTime(file, when);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // 23:59:58 Japan time (UTC+9) is 14:59:58 UTC: 1262304000 for the new year's UTC midnight, less
  // 32402 seconds.
  EXPECT_EQ(st.st_mtime, 1262271598);  // 2009-12-31 14:59:58 UTC, whatever the machine's zone
  EXPECT_EQ(DateTime::FromUnixJapan(st.st_mtime), when);
  EXPECT_EQ(st.st_mtime, st.st_atime);

  C::ChangeFileTime(dir / "missing.htm", when);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.htm"));
  C::ChangeFileTime(dir.path(), when);  // a folder is left alone
}

TEST_F(FileFixture, IsExistsLooksUpRelativePathsInTheProgramFolder) {
  dir.Write("sub/f.txt", "x");
  // Relative paths resolve against the Environment's folder, which is the temporary folder.
  EXPECT_TRUE(common.IsExists("sub/f.txt"));
  EXPECT_TRUE(common.IsExists("sub"));
  EXPECT_TRUE(common.IsExists(dir / "sub/f.txt"));
  EXPECT_FALSE(common.IsExists("sub/g.txt"));
  EXPECT_FALSE(common.IsExists(""));
}

TEST_F(FileFixture, LoadFileDecodesCodePage932) {
  const auto file = dir.Write("k.kai", text::EncodeCp932("表示\r\n大井\r\n"));
  EXPECT_EQ(C::LoadFile(file), "表示\r\n大井\r\n");
  EXPECT_EQ(C::LoadFile(dir.Write("empty", "")), "");
  EXPECT_EQ(C::LoadFile(dir / "missing"), "");
  // A folder is not a regular file, so it reads as the empty text.
  EXPECT_EQ(C::LoadFile(dir.path()), "");
}

// --- Dates and numbers -----------------------------------------------------------------

TEST(DateReadTest, FixedDigitFieldsAndFreeText) {
  EXPECT_EQ(C::GetTime("R1530", 2), DateTime::FromTime(15, 30));
  EXPECT_EQ(C::GetTime("0905"), DateTime::FromTime(9, 5));
  // Hour 24, minute 60, a colon, too few digits and letters in place all give the empty date-time.
  for (const char* bad : {"2400", "1260", "12:3", "12", "ab12"}) EXPECT_TRUE(C::GetTime(bad).IsEmpty()) << bad;
  EXPECT_EQ(C::GetDate("20100313"), DateTime::FromDate(2010, 3, 13));
  // Start 3 counts code points past "日付". 2012 is a leap year, so Feb 29 reads.
  EXPECT_EQ(C::GetDate("日付20120229", 3), DateTime::FromDate(2012, 2, 29));
  for (const char* bad : {"20100230", "20101301", "2010031", "2010/3/1"}) EXPECT_TRUE(C::GetDate(bad).IsEmpty()) << bad;
  EXPECT_EQ(C::GetDateTime("2010/03/13 15:30"), DateTime::FromCivil({2010, 3, 13, 15, 30, 0}));
  EXPECT_TRUE(C::GetDateTime("not a date").IsEmpty());
}

TEST(NumberHelpersTest, RoundingRatioMonthBoundsAndFlags) {
  EXPECT_EQ(C::RoundUp(2.1), 3.0);
  EXPECT_EQ(C::RoundUp(-2.1), -3.0);
  // A whole number stays as it is.
  EXPECT_EQ(C::RoundUp(2.0), 2.0);
  EXPECT_EQ(C::RoundOff(2.5), 3.0);
  EXPECT_EQ(C::RoundOff(-2.5), -3.0);
  EXPECT_EQ(C::RoundOff(2.4), 2.0);
  EXPECT_DOUBLE_EQ(C::GetRatio(1, 4), 0.25);
  EXPECT_EQ(C::GetRatio(1, 0), 0.0);
  EXPECT_EQ(C::GetRatio(1, -2), 0.0);
  EXPECT_EQ(C::GetLastDay(DateTime::FromDate(2012, 2, 10)), 29);
  EXPECT_EQ(C::GetLastDay(DateTime::FromDate(2010, 2, 10)), 28);
  EXPECT_EQ(C::GetLastDay(DateTime::FromCivil({2010, 12, 31, 23, 0, 0})), 31);

  std::int32_t v = 5;
  EXPECT_TRUE(C::IsBound(v, 1, 5, 3));
  EXPECT_EQ(v, 5);
  EXPECT_FALSE(C::IsBound(v, 1, 4, 3));
  EXPECT_EQ(v, 3);

  std::int32_t flag = 1;
  C::SwitchFlag(flag, 2);
  EXPECT_EQ(flag, 2);
  C::SwitchFlag(flag, 2);
  EXPECT_EQ(flag, 0);
  flag = 0x7FFFFFFF;
  // At the int32 maximum the wrap still gives 0.
  C::SwitchFlag(flag, 0x7FFFFFFF);
  EXPECT_EQ(flag, 0);
}

TEST_F(FileFixture, GetPerformanceIsTheClockTick) {
  // GetPerformance reports the manual clock's tick as set here.
  clock.SetTick(123456);
  EXPECT_EQ(common.GetPerformance(), 123456);
}

}  // namespace
}  // namespace velmora
