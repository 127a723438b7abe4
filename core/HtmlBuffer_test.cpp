/*
 * Checks that HtmlBuffer counts 1-based code-point positions in the text after the cursor, that
 * its tolerant search folds case, width and kana, that copies move independently, and that ToUpper
 * restarts at the cursor. The last test builds a random page and, at every cursor step, compares
 * remembered searches, the one-walk marker choice and a prepared MarkerSet against fresh
 * text::FindExact and text::FindTolerant searches of the remaining text.
 */
#include "core/HtmlBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Text.h"

namespace velmora {
namespace {

TEST(HtmlBufferTest, PositionsCountCodePointsOfTheRemainingText) {
  // Three cells of 4 + 2 + 5 code points each make 11 per pair and 22 in all, although the two
  // kanji take several UTF-8 bytes each; "</TD>" follows "<TD>馬名" and so starts at 7.
  HtmlBuffer buf("<TD>馬名</TD><TD>騎手</TD>");
  EXPECT_EQ(buf.Length(), 22u);
  EXPECT_EQ(buf.FindExact("</TD>"), 7u);
  buf.Drop(11);
  EXPECT_EQ(buf.Offset(), 11u);
  EXPECT_EQ(buf.Text(), "<TD>騎手</TD>");
  EXPECT_EQ(buf.FindExact("騎手"), 5u);
  EXPECT_EQ(buf.Left(6), "<TD>騎手");
  EXPECT_EQ(buf.Mid(5, 2), "騎手");
  EXPECT_EQ(buf.Mid(0, 2), "");
  EXPECT_EQ(buf.FindExact("馬名"), 0u);  // behind the cursor
  // A drop longer than the remaining text is clamped, so the cursor stops at the end instead of
  // running past it.
  buf.Drop(1000);
  EXPECT_TRUE(buf.Empty());
  EXPECT_EQ(buf.FindExact("<"), 0u);
}

TEST(HtmlBufferTest, TolerantSearchFoldsCaseWidthAndKana) {
  // "xx" takes 1-2, "<Table>" 3-9, the half-width katakana 10-13 and " and " 14-18, so the
  // full-width word starts at 19.
  HtmlBuffer buf("xx<Table>ｶﾀｶﾅ and ＦＵＬＬ");
  EXPECT_EQ(buf.FindTolerant("<TABLE>"), 3u);
  EXPECT_EQ(buf.FindTolerant("かたかな"), 10u);
  EXPECT_EQ(buf.FindTolerant("full"), 19u);
  EXPECT_EQ(buf.FindExact("<TABLE>"), 0u);
  EXPECT_EQ(buf.FindTolerant(""), 0u);
}

TEST(HtmlBufferTest, FirstOfTakesTheEarliestMarkerAndTheFirstListedOnTies) {
  // "<B>" starts at 3 and "<A>" at 8, so index 1 wins although "<A>" is listed first.
  HtmlBuffer buf("..<B>..<A>..");
  EXPECT_EQ(buf.FirstOf({"<A>", "<B>", "<C>"}), 1);
  EXPECT_EQ(buf.FirstOf({"<C>"}), -1);
  // "<" and "<B>" both start at 3: the one listed first wins.
  EXPECT_EQ(buf.FirstOf({"<B>", "<"}), 0);
  EXPECT_EQ(buf.FirstOf({"<", "<B>"}), 0);
  // Zeros mean absent, so the smallest non-zero position, 3 at index 3, wins; with {0, 7, 7} the
  // tie goes to index 1.
  std::vector<std::size_t> positions{0, 7, 7, 3};
  EXPECT_EQ(FirstFound(positions), 3);
  positions = {0, 7, 7};
  EXPECT_EQ(FirstFound(positions), 1);
  positions = {0, 0};
  EXPECT_EQ(FirstFound(positions), -1);
}

TEST(HtmlBufferTest, CopiesAreIndependentCursors) {
  HtmlBuffer a("one<X>two<X>three");
  HtmlBuffer b = a;
  EXPECT_EQ(a.FindExact("<X>"), 4u);  // fills a's memory of the search
  // The remembered match at offset 3 now lies behind the cursor, so the search must look again and
  // find the second "<X>" at 4 of "two<X>three".
  a.Drop(6);
  EXPECT_EQ(a.FindExact("<X>"), 4u);
  EXPECT_EQ(b.FindExact("<X>"), 4u);
  // Assignment takes a's cursor (offset 6); dropping from b afterwards must leave a where it was.
  b = a;
  b.Drop(6);
  EXPECT_EQ(b.Text(), "three");
  EXPECT_EQ(a.Text(), "two<X>three");
}

TEST(HtmlBufferTest, ToUpperStartsANewPageAtTheCursor) {
  // Lower-case "<th" after the skipped prefix is not found by the exact search until ToUpper,
  // which also upper-cases the full-width letters.
  HtmlBuffer buf("skip<th height=\"25\">ａｂ</th>");
  buf.Drop(4);
  EXPECT_EQ(buf.FindExact("<TH"), 0u);
  buf.ToUpper();
  EXPECT_EQ(buf.Offset(), 0u);
  EXPECT_EQ(buf.Text(), "<TH HEIGHT=\"25\">ＡＢ</TH>");
  EXPECT_EQ(buf.FindExact("<TH"), 1u);
}

// The remembered searches and the one-walk marker choice must give what
// fresh searches of the remaining text give, however the cursor moves and
// however many needles are in use.
TEST(HtmlBufferTest, RememberedSearchesAndMarkerChoiceAgreeWithFreshSearches) {
  // A fixed seed makes the page, the needles and the cursor moves the same on every run.
  std::mt19937 rng(20100313);
  std::string page;
  const std::vector<std::string> pieces{"<TR>", "</TR>", "<TD>", "</TD>", "x", "馬", "ｱ", "ア", "a", "A", " "};
  // The pieces mix markers, both letter cases and full-width and half-width katakana, so exact and
  // tolerant searches give different answers.
  for (int i = 0; i < 3000; ++i) page += pieces[rng() % pieces.size()];
  std::vector<std::string> needles;
  for (int i = 0; i < 40; ++i) {
    std::string n;
    // Needles of one to three pieces may straddle piece borders, and many occur nowhere, which
    // exercises remembered absent searches.
    for (int k = 0, len = 1 + static_cast<int>(rng() % 3); k < len; ++k) n += pieces[rng() % pieces.size()];
    needles.push_back(n);
  }
  HtmlBuffer buf(page);
  const std::u32string all = text::ToU32(page);
  while (!buf.Empty()) {
    const std::string rest = text::FromU32(std::u32string_view(all).substr(buf.Offset()));
    // Six needles are drawn from only 40 at each step, so the same needles come back after the
    // cursor has moved past or short of their remembered matches.
    for (int k = 0; k < 6; ++k) {
      const std::string& n = needles[rng() % needles.size()];
      ASSERT_EQ(buf.FindExact(n), text::FindExact(rest, n)) << n << " at " << buf.Offset();
      ASSERT_EQ(buf.FindTolerant(n), text::FindTolerant(rest, n)) << n << " at " << buf.Offset();
      // A window of 7 leaves most matches outside the first look, so the result beyond the window
      // must still agree.
      ASSERT_EQ(buf.FindExactNear(n, 7), text::FindExact(rest, n)) << n << " at " << buf.Offset();
    }
    // The one-walk marker choice against each marker searched afresh.
    std::vector<std::string_view> set;
    std::vector<std::size_t> fresh;
    for (int k = 0, count = 1 + static_cast<int>(rng() % 4); k < count; ++k) {
      // When four markers are drawn, the fourth is empty, and FirstOf must treat it as the fresh
      // search does.
      set.emplace_back(k == 3 ? std::string_view() : std::string_view(needles[rng() % needles.size()]));
      fresh.push_back(text::FindExact(rest, set.back()));
    }
    std::size_t position = 0;
    const int winner = buf.FirstOf(set, position);
    ASSERT_EQ(winner, FirstFound(fresh)) << " at " << buf.Offset();
    ASSERT_EQ(position, winner < 0 ? 0 : fresh[static_cast<std::size_t>(winner)]);
    // The same set made ready once, and its markers looked for one by one.
    const HtmlBuffer::MarkerSet prepared(set);
    std::size_t preparedPosition = 0;
    ASSERT_EQ(buf.FirstOf(prepared, preparedPosition), winner);
    ASSERT_EQ(preparedPosition, position);
    for (std::size_t k = 0; k < set.size(); ++k) {
      const std::size_t at = buf.FindFrom(prepared, k, buf.Offset());
      // FindFrom gives an absolute offset, so a match at offset 50 with the cursor at 47 becomes
      // position 50 - 47 + 1 = 4; npos becomes 0.
      ASSERT_EQ(at == std::u32string::npos ? 0 : at - buf.Offset() + 1, fresh[k]) << set[k];
    }
    // A drop of 0 leaves the cursor in place, repeating questions at the same offset; the loop
    // ends once the page is consumed.
    buf.Drop(rng() % 40);
  }
}

}  // namespace
}  // namespace velmora
