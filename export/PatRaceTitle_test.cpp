#include "export/PatRaceTitle.h"

#include <gtest/gtest.h>

#include "core/Text.h"

namespace velmora {
namespace {

std::string Padded(std::string_view s) {
  std::string out(s);
  out.append(28 - text::Cp932Width(s), ' ');
  return out;
}

TEST(PatRaceTitleTest, SplitsTheRaceName) {
  struct Case {
    std::string name, main, sub;
  };
  const Case cases[] = {
      // An edition takes the next piece into the main title, in half-width forms.
      {"第５６回　東京記念　ＳⅠ　ハンデ", "第56回東京記念", "ＳⅠ ハンデ "},
      {"ＪＲＡ交流　かしわ記念", "ＪＲＡ交流", "かしわ記念 "},
      {"若潮スプリント", "若潮スプリント", ""},
      // The first split also takes a plain space (the race files store names narrowed).
      {"第12回 ｸﾗｳﾝｶｯﾌﾟ ｼﾞｰﾜﾝ", "第12回ｸﾗｳﾝｶｯﾌﾟｼﾞｰﾜﾝ", ""},
      {"C1 一組　二組", "C1", "一組 二組 "},
      {"", "", ""},
      // Too long for 28 bytes: cut, never wider.
      {"ブリーダーズゴールドジュニアカップ記念", "ブリーダーズゴールドジュニア", ""},
  };
  for (const Case& c : cases) {
    const PatRaceTitle t = PatRaceTitle::FromRaceName(c.name);
    EXPECT_EQ(t.Main(), Padded(c.main)) << c.name;
    EXPECT_EQ(t.Sub(), Padded(c.sub)) << c.name;
  }
  EXPECT_EQ(PatRaceTitle().Main(), std::string(28, ' '));
}

}  // namespace
}  // namespace velmora
