/*
 * Tests of PatFieldBuilder. They cover odds formatting, the noting and cutting of numbers wider
 * than their fields, and the counting of text fields in code-page-932 bytes. Each case builds a
 * fresh builder and compares its Text().
 */
#include "export/PatFieldBuilder.h"

#include <gtest/gtest.h>

#include "core/Text.h"

namespace velmora {
namespace {

// The cases cover rounding into the "0.0" form, clamping at each width's highest value, and the
// blank field for every negative value.
TEST(PatFieldBuilderTest, OddsFields) {
  struct Case {
    std::int32_t tenths;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {123, 5, " 12.3"},
      {0, 5, "  0.0"},
      {9999, 5, "999.9"},
      {10000, 5, "999.9"},
      {12345, 5, "999.9"},
      {99999, 6, "9999.9"},
      {100000, 6, "9999.9"},
      {123456, 6, "9999.9"},
      {5, 6, "   0.5"},
      // No odds leave the field blank rather than printing -0.1.
      {-1, 5, "     "},
      {-2, 6, "      "},
  };
  for (const Case& c : cases) {
    PatFieldBuilder b;
    EXPECT_EQ(b.Odds(c.tenths, c.width).Text(), c.text) << c.tenths << " in " << c.width;
  }
}

TEST(PatFieldBuilderTest, NumbersThatDoNotFitAreNotedAndCut) {
  std::vector<std::string> notes;
  PatFieldBuilder b(&notes);
  // 123456789 has 9 digits for 8 bytes, so it keeps its last 8 (23456789) and is noted. 7 pads to
  // "07" and fits. 123 keeps "23" and is noted. The notes follow call order.
  b.Number("payout", 123456789, 8).ZeroPad("meeting number", 7, 2).ZeroPad("meeting number", 123, 2);
  EXPECT_EQ(b.Text(),
            "2345678907"
            "23");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("payout"), std::string::npos);
  EXPECT_NE(notes[0].find("123456789"), std::string::npos);
  EXPECT_NE(notes[1].find("meeting number"), std::string::npos);
}

TEST(PatFieldBuilderTest, TextFieldsCountCodePage932Bytes) {
  PatFieldBuilder b;
  // 表 and ソ end in a backslash byte in code page 932; ﾄﾘｹｼ are one byte each.
  b.Left("表ソ", 6).Right("ﾄﾘｹｼ", 6).Left("大井競馬", 7);
  EXPECT_EQ(text::Cp932Width(b.Text()), 19u);
  // "表ソ" is 4 bytes, so 2 spaces follow it. "大井競馬" would need 8 bytes for 7, so it is cut to 大井競
  // (6 bytes) and padded with one space: 6 + 6 + 7 = 19.
  EXPECT_EQ(text::EncodeCp932(b.Text()), text::EncodeCp932("表ソ    ﾄﾘｹｼ大井競 "));
}

}  // namespace
}  // namespace velmora
