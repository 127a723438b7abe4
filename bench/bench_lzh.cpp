// LZH archiver benchmark tool (bench_lzh.sh drives it).
//
//   bench_lzh make DIR            writes a day folder of generated pages and
//                                 race files (code page 932, CR LF) to DIR
//   bench_lzh pack ARCHIVE DIR    archives DIR's files with our -lh5- and
//                                 prints "bytes_in bytes_out seconds MB/s"
//   bench_lzh lazy ARCHIVE DIR    the same with lazy matching only
//
// The pages imitate the race card and odds pages of a meeting day: HTML
// tables of horses and of odds for every bet type, plus the race files.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/Lh5Encoder.h"
#include "automation/LzhArchive.h"
#include "core/AtomicFile.h"
#include "core/Text.h"

namespace {

using velmora::PathFromUtf8;

// A xorshift64 generator with the 13/7/17 shifts. The fixed seed in Make gives the same folder on
// every run. A zero seed would stay zero. Next returns bits 11 to 42 of the state.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<std::uint32_t>(s_ >> 11);
  }
  // Inclusive on both ends and needs hi ≥ lo. For example, Between(8, 16) yields one of 9 values.
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    // v must not be empty, or the modulo divides by zero.
    return v[Next() % v.size()];
  }

 private:
  std::uint64_t s_;
};

// Each horse name is 3 to 9 picks from this table.
const std::vector<std::string> kKana = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス",
                                        "セ", "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ",
                                        "ヒ", "フ", "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ラ", "リ", "ル", "レ",
                                        "ロ", "ワ", "ン", "ー", "ガ", "ギ", "グ", "ゴ", "ザ", "ジ", "ズ", "ダ", "ド",
                                        "バ", "ビ", "ブ", "ボ", "パ", "ピ", "プ", "ポ", "ヴ", "ッ", "ャ", "ュ", "ョ"};
const std::vector<std::string> kFamily = {"佐藤", "鈴木", "高橋", "田中", "渡辺",   "伊藤", "山本", "中村",
                                          "小林", "加藤", "吉田", "山田", "佐々木", "山口", "松本", "井上"};
const std::vector<std::string> kTypes = {"単勝", "複勝", "枠複", "枠単", "馬連", "馬単", "ワイド", "三連複", "三連単"};

std::string HorseName(Rng& r) {
  std::string s;
  for (int i = r.Between(3, 9); i > 0; --i) s += r.Pick(kKana);
  return s;
}

// Log-uniform: 1.1·scale^u with u in [0, 0.9999]. For example, scale 80 gives values from 1.1 to
// about 88.
std::string Odds(Rng& r, double scale) {
  double v = std::exp(std::log(1.1) + (r.Next() % 10000) / 10000.0 * std::log(scale));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string PageHead(const std::string& title) {
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html lang=\"ja\">\r\n<head>\r\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
         "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/common.css\">\r\n"
         "<script type=\"text/javascript\" src=\"/js/common.js\"></script>\r\n<title>" +
         title +
         "｜ＳＰＡＴ４</title>\r\n</head>\r\n<body onload=\"init();\">\r\n<div id=\"header\">\r\n"
         "<ul class=\"menu\"><li><a href=\"/top\">トップ</a></li><li><a href=\"/vote\">投票</a></li>"
         "<li><a href=\"/odds\">オッズ</a></li><li><a href=\"/result\">払戻金</a></li>"
         "<li><a href=\"/logout\">ログアウト</a></li></ul>\r\n</div>\r\n";
}

// Horses 1 and 2 share bracket 1, horses 3 and 4 bracket 2, and so on, so 16 runners fill 8
// brackets. Race 12's post time comes out as 18:46.
std::string RaceCard(Rng& r, const std::string& course, int race, int field) {
  std::string s = PageHead(course + std::to_string(race) + "R 出馬表");
  s += "<h2>" + course + " 第" + std::to_string(race) + "競走 発走 " + std::to_string(14 + race / 3) + ":" +
       std::to_string(10 + race * 3) +
       "</h2>\r\n<table class=\"race\" border=\"1\" cellspacing=\"0\">\r\n"
       "<tr><th>枠</th><th>馬番</th><th>馬名</th><th>性齢</th><th>負担重量</th><th>騎手</th><th>調教師</th>"
       "<th>馬体重</th><th>増減</th></tr>\r\n";
  for (int h = 1; h <= field; ++h) {
    s += "<tr class=\"horse\"><td class=\"waku" + std::to_string((h + 1) / 2) + "\">" + std::to_string((h + 1) / 2) +
         "</td><td class=\"num\">" + std::to_string(h) +
         "</td><td class=\"name\"><a href=\"/horse?id=" + std::to_string(r.Next() % 900000 + 100000) + "\">" +
         HorseName(r) + "</a></td><td>" + (r.Next() % 2 ? "牡" : "牝") + std::to_string(r.Between(2, 9)) + "</td><td>" +
         std::to_string(r.Between(52, 57)) + ".0</td><td>" + r.Pick(kFamily) + "</td><td>" + r.Pick(kFamily) +
         "</td><td>" + std::to_string(r.Between(420, 530)) + "</td><td>" + std::to_string(r.Between(-12, 12)) +
         "</td></tr>\r\n";
  }
  return s + "</table>\r\n</body>\r\n</html>\r\n";
}

// Pools whose name contains 枠 have 8 entries, and the rest have the field size. Ordered pools
// start b and c at 1 and skip repeats, while unordered ones start after the previous number. For
// 16 runners that gives 120 rows for 馬連 and ワイド, 240 for 馬単, 560 for 三連複 and 3360 for 三連単.
std::string OddsPage(Rng& r, const std::string& course, int race, const std::string& type, int field) {
  std::string s = PageHead(course + std::to_string(race) + "R " + type + "オッズ");
  s += "<table class=\"odds\" border=\"1\" cellspacing=\"0\">\r\n<tr><th>組番</th><th>オッズ</th></tr>\r\n";
  const bool triple = type.find("三連") != std::string::npos;
  const bool ordered = type == "馬単" || type == "三連単" || type == "枠単";
  const int n = type.find("枠") != std::string::npos ? 8 : field;
  auto row = [&](const std::string& key, double scale) {
    s += "<tr><td class=\"kumi\">" + key + "</td><td class=\"odds\">" + Odds(r, scale) + "</td></tr>\r\n";
  };
  if (type == "単勝" || type == "複勝") {
    for (int a = 1; a <= n; ++a) row(std::to_string(a), 80);
  } else if (!triple) {
    for (int a = 1; a <= n; ++a)
      for (int b = ordered ? 1 : a + 1; b <= n; ++b)
        if (a != b) row(std::to_string(a) + "-" + std::to_string(b), 500);
  } else {
    for (int a = 1; a <= n; ++a)
      for (int b = ordered ? 1 : a + 1; b <= n; ++b)
        for (int c = ordered ? 1 : b + 1; c <= n; ++c)
          if (a != b && b != c && a != c)
            row(std::to_string(a) + "-" + std::to_string(b) + "-" + std::to_string(c), 5000);
  }
  return s + "</table>\r\n</body>\r\n</html>\r\n";
}

std::string RaceFile(Rng& r, int field) {
  std::string s =
      ";出馬表ファイル\r\n[RACE]\r\nName=一般競走\r\nDistance=1600\r\nCount=" + std::to_string(field) + "\r\n";
  for (int h = 1; h <= field; ++h) {
    s += "[HORSE" + std::to_string(h) + "]\r\nName=" + HorseName(r) + "\r\nJockey=" + r.Pick(kFamily) +
         "\r\nWeight=" + std::to_string(r.Between(52, 57)) + ".0\r\nBody=" + std::to_string(r.Between(420, 530)) +
         "\r\n";
  }
  return s;
}

// Writes the text as CP932 under dir. PathFromUtf8 turns the UTF-8 name into a path.
bool Write(const std::filesystem::path& dir, const std::string& name, const std::string& utf8) {
  return velmora::WriteFileAtomic(dir / PathFromUtf8(name), velmora::text::EncodeCp932(utf8));
}

// Writes 11 files per race: the card page, the race file and one odds page per bet type. That is
// 132 files for 12 races. Race numbers are padded to two digits so the names sort in race order.
// Returns 1 at the first failed write.
int Make(const std::filesystem::path& dir) {
  Rng r(20070313);
  const std::string course = "大井";
  for (int race = 1; race <= 12; ++race) {
    const int field = r.Between(8, 16);
    const std::string stem = course + (race < 10 ? "0" : "") + std::to_string(race) + "R";
    if (!Write(dir, stem + "出馬表.htm", RaceCard(r, course, race, field))) return 1;
    if (!Write(dir, stem + "出馬表.RF", RaceFile(r, field))) return 1;
    for (const std::string& type : kTypes) {
      if (!Write(dir, stem + type + ".htm", OddsPage(r, course, race, type, field))) return 1;
    }
  }
  return 0;
}

// Reads the files before the clock starts. Lazy mode compresses each file in memory with optimal
// parsing off and sums the output sizes; it never writes or uses ARCHIVE. Otherwise the archive is
// removed first so its old contents are not kept, and out is its size on disk, headers included.
// Only regular files that were read count towards bytes_in.
int Pack(const std::filesystem::path& archive, const std::filesystem::path& dir, bool lazy) {
  std::uint64_t in = 0, out = 0;
  std::vector<std::string> contents;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string bytes;
    if (e.is_regular_file() && velmora::ReadFileBytes(e.path(), bytes)) contents.push_back(std::move(bytes));
  }
  const auto start = std::chrono::steady_clock::now();
  if (lazy) {
    velmora::Lh5Encoder::Options o;
    o.optimalParse = false;
    for (const std::string& c : contents) {
      in += c.size();
      out += velmora::Lh5Encoder::Compress(c, o).size();
    }
  } else {
    std::string error;
    std::filesystem::remove(archive);
    if (!velmora::LzhArchive::AddFolder(archive, dir, &error)) {
      std::fprintf(stderr, "bench_lzh: %s\n", error.c_str());
      return 1;
    }
    for (const std::string& c : contents) in += c.size();
    out = std::filesystem::file_size(archive);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu %llu %.3f %.2f\n", static_cast<unsigned long long>(in), static_cast<unsigned long long>(out),
              seconds, in / 1e6 / seconds);
  return 0;
}

}  // namespace

// Exits with 1 on a failed command and 2 on bad usage.
int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "make" && argc == 3) return Make(argv[2]);
  if ((cmd == "pack" || cmd == "lazy") && argc == 4) return Pack(argv[2], argv[3], cmd == "lazy");
  std::fprintf(stderr, "usage: bench_lzh make DIR | pack ARCHIVE DIR | lazy ARCHIVE DIR\n");
  return 2;
}
