#include "core/Text.h"

#include <gtest/gtest.h>

namespace velmora::text {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

TEST(Cp932, RoundTripsTheCodePageTraps) {
  struct Case {
    const char* utf8;
    const char* hex;
  } cases[] = {
      {"山﨑", "8E 52 FA B1"},  // IBM extension
      {"髙橋", "FB FC 8B B4"},  // IBM extension
      {"表", "95 5C"},          // second byte is a backslash
      {"ソ", "83 5C"},         {"能", "94 5C"},
      {"十", "8F 5C"},         {"～", "81 60"},  // FULLWIDTH TILDE is what 0x8160 decodes to
      {"①", "87 40"},                            // NEC row 13
      {"ｱｲｳﾞ", "B1 B2 B3 DE"},                   // half-width katakana
      {"\\~", "5C 7E"},
  };
  for (const auto& c : cases) {
    std::string bytes = EncodeCp932(c.utf8);
    EXPECT_EQ(Hex(bytes), c.hex) << c.utf8;
    EXPECT_EQ(DecodeCp932(bytes), c.utf8) << c.hex;
    EXPECT_EQ(DecodeCp932ToU32(bytes), ToU32(c.utf8)) << c.hex;
  }
}

// Code page 932 maps 0x00-0x7F to themselves, control bytes included (IBM's
// table swaps 0x1A, 0x1C and 0x7F), alone and between double-byte characters,
// in every decoder and in the encoder.
TEST(Cp932, AsciiBytesAreThemselvesBothWays) {
  std::string all;
  for (int b = 0; b < 0x80; ++b) all += static_cast<char>(b);
  const std::string mixed = "\x1A\x95\x5C\x1C\x83\x5C\x7F";  // 表 and ソ between the three
  for (const std::string& bytes : {all, mixed}) {
    const std::string utf8 = DecodeCp932(bytes);
    const std::u32string cps = DecodeCp932ToU32(bytes, false);
    if (bytes == all) {
      ASSERT_EQ(utf8, all);
      ASSERT_EQ(cps.size(), all.size());
      for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(cps[i], static_cast<char32_t>(i)) << i;
    } else {
      EXPECT_EQ(utf8, "\x1A表\x1Cソ\x7F");
      EXPECT_EQ(cps, U"\x1A表\x1Cソ\x7F");
    }
    EXPECT_EQ(EncodeCp932(utf8), bytes);
  }
  EXPECT_EQ(EncodeCp932("\x1A\x1C\x7F"), "\x1A\x1C\x7F");
}

TEST(Cp932, LookAlikesAndUnmappable) {
  EXPECT_EQ(Hex(EncodeCp932("〜")), "81 60");  // WAVE DASH written as the code page's tilde
  EXPECT_EQ(Hex(EncodeCp932("−")), "81 7C");
  EXPECT_EQ(EncodeCp932("a😀b"), "a?b");
  EXPECT_EQ(EncodeCp932(""), "");
  EXPECT_EQ(DecodeCp932(""), "");
  // A lead byte without its trail byte does not crash and does not vanish silently.
  EXPECT_FALSE(DecodeCp932("\x82").empty());
  EXPECT_EQ(DecodeCp932ToU32("\x82"), ToU32(DecodeCp932("\x82")));
  EXPECT_EQ(DecodeCp932ToU32(""), U"");
  // Upper-casing on the way is one for one: full-width letters and Greek
  // too, kana and kanji untouched, and the second byte of ソ (0x5C) is no
  // letter. ß keeps its case (its upper case is two letters).
  EXPECT_EQ(DecodeCp932ToU32(EncodeCp932("<td nowrap>ソａz</td>β大"), true), U"<TD NOWRAP>ソＡZ</TD>Β大");
  std::u32string cps = ToU32("ｶﾞｯﾂ straße ａｂ");
  UpperCaseOneForOne(cps);
  EXPECT_EQ(cps, U"ｶﾞｯﾂ STRAßE ＡＢ");
}

// The decoder copies ASCII runs and converts only the bytes between them:
// a second byte that looks like ASCII (表 is 0x95 0x5C, ソ 0x83 0x5C), a
// lone lead byte at the end and controls must come out as the converter
// gives them whole.
TEST(Cp932, DecodingByRunsAgreesWithTheWholeConversion) {
  const std::vector<std::string> pieces = {"abc", "\r\n", "\x95\x5C", "\x83\x5C", "\xB1",     "\x82\xA0",
                                           "\\",  "\x1A", "\x7F",     " 12.3",    "\x81\x60", "\x95"};
  std::uint32_t seed = 7;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int k = 0; k < round % 9; ++k) {
      seed = seed * 1103515245u + 12345u;
      bytes += pieces[(seed >> 16) % pieces.size()];
    }
    EXPECT_EQ(text::DecodeCp932(bytes), text::FromU32(text::DecodeCp932ToU32(bytes))) << round;
  }
}

TEST(Cp932, ByteWidth) {
  EXPECT_EQ(Cp932Width("12.3"), 4u);
  EXPECT_EQ(Cp932Width("大井"), 4u);
  EXPECT_EQ(Cp932Width("ｶﾞ"), 2u);
  EXPECT_EQ(Cp932Width("Ａ１"), 4u);
  EXPECT_EQ(Cp932Width(""), 0u);
  EXPECT_EQ(Cp932Width("〜"), 2u);
}

TEST(Utf8, BrokenSequencesReadAsReplacementCharacters) {
  const struct {
    std::string_view utf8;
    std::u32string_view cps;
  } cases[] = {
      {"\xE3\x81\x82", U"あ"},         {"a\xC3", U"a\uFFFD"},  // cut short: the rest is one character
      {"\xE3\x81x", U"\uFFFD\uFFFDx"},                         // a bad continuation byte is read again
      {"\xFF<", U"\uFFFD<"},           {"\xF0\x9F\x98\x80", U"\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToU32(c.utf8), c.cps);
    std::u32string stepped;
    for (std::size_t i = 0; i < c.utf8.size();) stepped.push_back(NextCodePoint(c.utf8, i));
    EXPECT_EQ(stepped, c.cps);
  }
  std::string out = "x";
  AppendUtf8(out, U"あ\U0001F600");
  EXPECT_EQ(out, "xあ\xF0\x9F\x98\x80");
}

TEST(Width, NarrowAndWide) {
  EXPECT_EQ(Narrow("ＡＢＣ１２３　ガイド"), "ABC123 ｶﾞｲﾄﾞ");
  EXPECT_EQ(Narrow("ひらがな漢字"), "ひらがな漢字");
  EXPECT_EQ(Wide("ABC ｶﾞ"), "ＡＢＣ　ガ");
}

TEST(Case, UpperAndLowerIncludeFullWidthLetters) {
  EXPECT_EQ(ToUpper("abcｚ表"), "ABCＺ表");
  EXPECT_EQ(ToLower("&NBSP;Ａ"), "&nbsp;ａ");
}

TEST(Search, TolerantIgnoresCaseWidthAndKana) {
  EXPECT_EQ(FindTolerant("x&nbsp;y", "&NBSP;"), 2u);
  EXPECT_EQ(FindTolerant("第１レース", "1"), 2u);
  EXPECT_EQ(FindTolerant("ｵｯｽﾞ表", "オッス"), 1u);
  EXPECT_EQ(FindTolerant("おおい競馬", "オオイ"), 1u);
  EXPECT_EQ(FindTolerant("abc", "d"), 0u);
  EXPECT_EQ(FindTolerant("abc", ""), 0u);
  EXPECT_EQ(FindTolerant("", "a"), 0u);
  EXPECT_EQ(FindTolerant("abab", "AB", 2), 3u);
  EXPECT_TRUE(EqualsTolerant("UserURL", "userurl"));
}

TEST(Search, ExactCountsCodePoints) {
  EXPECT_EQ(FindExact("大井競馬,1", ","), 5u);
  EXPECT_EQ(FindExact("大井競馬", "競"), 3u);
  EXPECT_EQ(FindExact("aAa", "a", 2), 3u);
  EXPECT_EQ(FindExact("表\\", "\\"), 2u);  // never matches inside a character
}

TEST(Split, PiecesBetweenSeparatorsEmptyOnesIncluded) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(Split("1-2-3", "-"), (Pieces{"1", "2", "3"}));
  EXPECT_EQ(Split("-a--", "-"), (Pieces{"", "a", "", ""}));
  EXPECT_EQ(Split("whole", ","), (Pieces{"whole"}));
  EXPECT_EQ(Split("", ","), (Pieces{""}));
  EXPECT_EQ(Split("単勝、複勝", "、"), (Pieces{"単勝", "複勝"}));  // a separator of several bytes
}

TEST(Lines, SplitAndTrim) {
  auto lines = SplitLines("a\r\nb\nc\rd");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "d");
  EXPECT_EQ(SplitLines("a\r\n").size(), 1u);
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta "), "\ta");
  EXPECT_EQ(ReplaceAll("a--b--", "--", "+"), "a+b+");
}

}  // namespace
}  // namespace velmora::text
