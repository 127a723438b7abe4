/*
 * Holds the fixed name tables and draws from them with the caller's SimRandom; each table is a
 * function-local static built on first use. Course looks up a SimCourse by code in Courses, which
 * pairs each code with its name, night percentage and distances. HorseName avoids the names
 * already taken in a field, and RaceName favours named races near the end of the card.
 */
#include "tools/spat4sim/SimNames.h"

#include <algorithm>

#include "core/Text.h"

namespace velmora::spat4sim {
namespace {

// Ordinary horse names join one prefix with one suffix; each table holds 27 entries, giving 729
// pairs.
const std::vector<std::string>& Prefixes() {
  static const std::vector<std::string> v = {
      "サクラ",   "ゴールド", "シルバー", "ミラクル", "ハッピー", "スター",   "ブルー", "レッド",   "キング",
      "クイーン", "ソウル",   "ノーザン", "アポロ",   "コスモ",   "ドリーム", "リュウ", "ソニック", "ヒカリ",
      "ムーン",   "サン",     "カゼノ",   "ユメノ",   "テイオー", "ラブ",     "ビッグ", "ワンダー", "ミスター"};
  return v;
}

const std::vector<std::string>& Suffixes() {
  static const std::vector<std::string> v = {
      "ボーイ", "ソング",   "ハート", "ウイング",   "ロード",   "ジェット", "フラッシュ", "ビクトリー", "ソレイユ",
      "ノヴァ", "ダンサー", "アロー", "ミラージュ", "ソード",   "クロス",   "ゼファー",   "フォルテ",   "カイザー",
      "ライト", "シチー",   "マリン", "ブレイブ",   "スマイル", "ソナタ",   "オーラ",     "リバティ",   "エース"};
  return v;
}

// Whole names, drawn now and then so that every day shows some of them.
const std::vector<std::string>& Specials() {
  static const std::vector<std::string> v = {"髙嶺ノハナ", "宮﨑ブリーズ", "十勝ソウル", "﨑陽ノカゼ",
                                             "髙ラカニ",   "ソノママデ",   "能登ノホシ", "ボクノ十八番"};
  return v;
}

const std::vector<std::string>& Jockeys() {
  static const std::vector<std::string> v = {"山﨑大地", "髙田拓海", "佐々木竜", "中村健斗", "小林亮介",
                                             "渡辺翼",   "伊藤蓮",   "加藤大河", "吉田颯太", "松本匠",
                                             "井上隼人", "木村悠真", "林航平",   "清水勇気", "森本十夢",
                                             "能勢光",   "髙橋誠司", "宮﨑秀一", "岡部海斗", "藤原陸"};
  return v;
}

const std::vector<std::string>& ClassRaces() {
  static const std::vector<std::string> v = {"C3(一)", "C3(二)", "C3(三)", "C2(一)",  "C2(二)",
                                             "C2(三)", "C1(一)", "C1(二)", "B3(一)",  "B3(二)",
                                             "B2(三)", "B1",     "A2B1",   "3歳(一)", "3歳(二)"};
  return v;
}

const std::vector<std::string>& NamedRaces() {
  static const std::vector<std::string> v = {"ムーンライト賞", "サンセット特別", "十六夜特別",     "スターライトカップ",
                                             "地方代表選定戦", "ハナミズキ賞",   "アクアマリン賞", "ソメイヨシノ特別",
                                             "ポラリス賞",     "ネオン特別",     "若潮スプリント", "能登ノ海特別",
                                             "オリオン賞",     "シリウス特別"};
  return v;
}

}  // namespace

// Course returns a pointer into this static vector, which lives as long as the program.
const std::vector<SimCourse>& SimNames::Courses() {
  static const std::vector<SimCourse> v = {
      {56, "浦和", 0, {800, 1300, 1400, 1500, 1600, 1900, 2000}},
      {57, "船橋", 50, {1000, 1200, 1500, 1600, 1700, 1800, 2200}},
      {61, "大井", 100, {1000, 1200, 1400, 1500, 1600, 1650, 1800, 2000}},
      {62, "川崎", 50, {900, 1400, 1500, 1600, 2000, 2100}},
  };
  return v;
}

const SimCourse* SimNames::Course(int code) {
  for (const auto& c : Courses()) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

std::string SimNames::HorseName(SimRandom& rng, const std::vector<std::string>& taken) {
  // A name counts as taken only on an exact string match, found by a linear search.
  auto isFree = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) == taken.end(); };
  // A special name is tried only when rng.Chance(8) holds. One that is already taken falls through
  // to the prefix-suffix draws.
  if (rng.Chance(8)) {
    const std::string& special = rng.Pick(Specials());
    if (isFree(special)) return special;
  }
  // At most 50 draws. A name must be at most nine code points and free, counted with
  // CodePointCount rather than bytes.
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::string name = rng.Pick(Prefixes()) + rng.Pick(Suffixes());
    if (text::CodePointCount(name) <= 9 && isFree(name)) return name;
  }
  // Tables too small for the field: number the name (never reached for 16).
  return "ミラクル" + std::to_string(taken.size() + 1);
}

std::string SimNames::Jockey(SimRandom& rng) { return rng.Pick(Jockeys()); }

std::string SimNames::RaceName(SimRandom& rng, int raceNo, int raceCount) {
  // The condition groups as (raceNo >= raceCount - 2 && raceNo != raceCount). With 12 races, races
  // 10 and 11 use Chance(80), and every other race, the last included, uses Chance(10).
  bool named = raceNo >= raceCount - 2 && raceNo != raceCount ? rng.Chance(80) : rng.Chance(10);
  return named ? rng.Pick(NamedRaces()) : rng.Pick(ClassRaces());
}

std::string SimNames::Conditions(SimRandom& rng) {
  static const std::vector<std::string> v = {"サラ系3歳以上", "サラ系4歳以上", "サラ系3歳", "サラ系2歳"};
  return rng.Pick(v);
}

}  // namespace velmora::spat4sim
