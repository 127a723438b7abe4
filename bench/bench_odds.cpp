// Converting the saved odds pages of a 16-runner race with every bet type
// (5 single pages and 16 + 16 first-horse pages, generated here in the
// site's layout with its page chrome) into オッズ.ODD, against the floor of
// reading and decoding the same page bytes once.
//
// Counters of BM_ConvertRace: conv_ms (one race), floor_ms and floor_cpu_ms
// (reading the 37 pages and decoding them into the code points the parsers
// read, measured in the same iterations as the conversion), ratio and
// ratio_cpu (conversion / floor, medians, by the clock on the wall and by
// process CPU time; the target is 3 or less) and day_ms (36 races, three
// meetings of twelve; the target is well under a second). The pages lie under the temporary folder (TMPDIR); the
// odds file is written as the program writes it, flushed to disk, so on a
// disk-backed folder the wall time holds one fsync per race.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/UserInterface.h"
#include "racefiles/OddsConverter.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kRunners = 16;
constexpr int kRace = 5;

// Deterministic odds in the ranges the site shows.
class Odds {
 public:
  std::string Next(int lo, int hi) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto span = static_cast<std::uint64_t>(hi - lo);
    const auto tenths = static_cast<int>(static_cast<std::uint64_t>(lo) + (state_ >> 33) % span);
    std::string s = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (tenths >= 10000) s.insert(s.size() - 5, ",");
    return s;
  }

 private:
  std::uint64_t state_ = 20240315;
};

const std::string kHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<title>SPAT4 オッズ</title>\r\n<link rel=\"stylesheet\" href=\"/keiba/css/pc.css\" type=\"text/css\">\r\n"
    "<script type=\"text/javascript\">\r\n<!--\r\nfunction sanrenLink(no){document.forms[0].UMANUM.value=no;"
    "document.forms[0].submit();}\r\n//-->\r\n</script>\r\n</head>\r\n<body bgcolor=\"#ffffff\" text=\"#000000\">\r\n"
    "<form method=\"post\" name=\"action\" action=\"/keiba/pc\">\r\n"
    "<table width=\"760\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
    "<tr><td><a href=\"/keiba/pc?HANDLERR=WP100S\">トップ</a> | <a href=\"/keiba/pc?HANDLERR=WP101S\">投票</a> | "
    "<a href=\"/keiba/pc?HANDLERR=WP109S\">オッズ</a> | <a href=\"/keiba/pc?HANDLERR=WP103S\">出馬表</a> | "
    "<a href=\"/keiba/pc?HANDLERR=WP105S\">成績</a> | <a "
    "href=\"/keiba/pc?HANDLERR=WP900S\">ログアウト</a></td></tr>\r\n"
    "</table>\r\n<table width=\"760\" border=\"0\"><tr><td><font size=\"+1\"><b>大井 第5競走 1400Ｍ 15:30</b></font>"
    "<br><font size=\"+1\" color=\"#009933\">ベルモラ特別（Ｃ１）</font></td>\r\n<td align=\"right\">"
    "最終オッズ更新 15:21</td></tr></table>\r\n"
    "<table><tr><td><a href=\"#\">単勝・複勝</a></td><td><a href=\"#\">枠複・枠単</a></td><td><a href=\"#\">馬連</a>"
    "</td><td><a href=\"#\">馬単</a></td><td><a href=\"#\">ワイド</a></td><td><a href=\"#\">三連複</a></td><td>"
    "<a href=\"#\">三連単</a></td></tr></table>\r\n";
const std::string kTail =
    "<input type=\"hidden\" name=\"UMANUM\" value=\"\">\r\n</form>\r\n<table width=\"760\"><tr><td align=\"center\">"
    "<font size=\"-1\">オッズは発売締切前のものです。確定オッズとは異なる場合があります。<br>"
    "Copyright (C) 特別区競馬組合 All Rights Reserved.</font></td></tr></table>\r\n</body>\r\n</html>\r\n";

const std::string kColumnHeader = "<th align=\"middle\" bgcolor=\"#ccccff\" colspan=\"2\">";

std::string TanshoPage(Odds& o) {
  std::string p = kHead +
                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n"
                  "<tr><th>枠</th><th>馬番</th><th>馬名</th><th>単勝</th><th>複勝</th></tr>\r\n";
  for (int h = 1; h <= kRunners; ++h) {
    const int waku = (h + 1) / 2;
    p += "<tr align=\"right\"><th bgcolor=\"#eeeeee\">" + std::to_string(waku) + "</th><td align=\"right\">" +
         std::to_string(h) + "</td><td align=\"left\">ベルモラホース" + std::to_string(h) + "</td><td nowrap>" +
         o.Next(11, 9990) + "</td><td nowrap>" + o.Next(10, 30) + "-" + o.Next(30, 900) + "</td></tr>\r\n";
  }
  return p + "</table>\r\n" + kTail;
}

std::string WakuPage(Odds& o) {
  std::string p = kHead +
                  "<table border=\"1\">\r\n<tr><th nowrap bgcolor=\"#00a4ff\" colspan=\"16\">枠複 複式オッズ"
                  "</th></tr>\r\n";
  for (int r = 1; r <= 8; ++r) {
    p += "<tr align=\"right\"><th bgcolor=\"#ffcc99\">" + std::to_string(r) + "</th>";
    for (int c = 1; c <= 8; ++c) p += c <= r ? "<td nowrap>" + o.Next(20, 3000) + "</td>" : "<td>&nbsp;</td>";
    p += "</tr>\r\n";
  }
  p +=
      "</table>\r\n<table border=\"1\">\r\n<tr><th nowrap bgcolor=\"#00a4ff\" colspan=\"16\">枠単 オッズ</th></tr>\r\n";
  for (int r = 1; r <= 8; ++r) {
    p += "<tr align=\"right\"><th bgcolor=\"#ffcc99\">" + std::to_string(r) + "</th>";
    for (int c = 1; c <= 8; ++c) p += "<td nowrap>" + o.Next(30, 6000) + "</td>";
    p += "</tr>\r\n";
  }
  return p + "</table>\r\n" + kTail;
}

// Pairs x < y (both above `axis`) in blocks of eight first horses; a
// column without a pair in a row shows an empty spacer header.
std::string UnorderedPage(Odds& o, int axis, const std::string& rowHeader, bool ranges) {
  std::string p = kHead;
  for (int first = axis + 1; first < kRunners; first += 8) {
    const int last = std::min(first + 7, kRunners - 1);
    p += "<table border=\"1\">\r\n<tr align=\"right\">";
    for (int x = first; x <= last; ++x) p += kColumnHeader + std::to_string(x) + "</th>";
    p += "</tr>\r\n";
    for (int k = 1; k <= kRunners - first; ++k) {
      p += "<tr align=\"right\">";
      for (int x = first; x <= last; ++x) {
        if (x + k > kRunners) {
          p += "<th colspan=\"2\"></th>";
          continue;
        }
        p += rowHeader + std::to_string(x + k) + "</th><td nowrap>" +
             (ranges ? o.Next(11, 400) + "-" + o.Next(400, 2000) : o.Next(30, 99990)) + "</td>";
      }
      p += "</tr>\r\n";
    }
    p += "</table>\r\n";
  }
  return p + kTail;
}

// Ordered pairs: every first horse x (not `axis`) is a column listing the
// other horses; `block` columns to a header row.
std::string OrderedPage(Odds& o, int axis, int block, int lo, int hi) {
  std::vector<int> xs;
  for (int x = 1; x <= kRunners; ++x)
    if (x != axis) xs.push_back(x);
  std::string p = kHead;
  for (std::size_t b = 0; b < xs.size(); b += static_cast<std::size_t>(block)) {
    const std::size_t e = std::min(xs.size(), b + static_cast<std::size_t>(block));
    p += "<table border=\"1\">\r\n<tr>";
    for (std::size_t i = b; i < e; ++i) p += kColumnHeader + std::to_string(xs[i]) + "</th>";
    p += "</tr>\r\n";
    const int rows = kRunners - (axis > 0 ? 2 : 1);
    for (int k = 0; k < rows; ++k) {
      p += "<tr align=\"right\">";
      for (std::size_t i = b; i < e; ++i) {
        std::vector<int> ys;
        for (int y = 1; y <= kRunners; ++y)
          if (y != axis && y != xs[i]) ys.push_back(y);
        p += "<th bgcolor=\"#ccccff\">" + std::to_string(ys[static_cast<std::size_t>(k)]) + "</th><td nowrap>" +
             o.Next(lo, hi) + "</td>";
      }
      p += "</tr>\r\n";
    }
    p += "</table>\r\n";
  }
  return p + kTail;
}

struct Race {
  fs::path root;
  fs::path day;
  KaisaiRecord meeting;
  std::vector<fs::path> pages;

  Race() {
    std::string tmpl = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    meeting.Date = DateTime::FromDate(2024, 3, 15);
    meeting.Course = 61;
    meeting.Kai = 3;
    meeting.Nichi = 5;
    const int s = KaisaiRecord::Slot(kRace);
    meeting.Name[s] = "ベルモラ特別（Ｃ１）";
    meeting.StartTime[s] = DateTime(meeting.Date.Serial() + DateTime::FromTime(15, 30).Serial());
    meeting.Distance[s] = 1400;
    day = DayFolder(root / "Data", meeting.Date);
    Odds o;
    Save("単勝.htm", TanshoPage(o));
    Save("枠複.htm", WakuPage(o));
    Save("馬連.htm", UnorderedPage(o, 0, "<th nowrap bgcolor=\"#ccccff\">", false));
    Save("馬単.htm", OrderedPage(o, 0, 8, 30, 99990));
    Save("ワイド.htm", UnorderedPage(o, 0, "<th nowrap bgcolor=\"#ccccff\">", true));
    for (int h = 1; h <= kRunners; ++h) {
      const std::string n = (h < 10 ? "0" : "") + std::to_string(h);
      Save("三連複" + n + ".htm", UnorderedPage(o, h, "<th nowrap bgcolor=\"#ccccff\">", false));
      Save("三連単" + n + ".htm", OrderedPage(o, h, 16, 100, 999990));
    }
  }
  ~Race() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Save(const std::string& suffix, const std::string& page) {
    pages.push_back(day / PathFromUtf8(RaceFileName("大井", kRace, suffix)));
    WriteFileAtomic(pages.back(), text::EncodeCp932(page));
  }
  std::size_t Bytes() const {
    std::size_t n = 0;
    for (const fs::path& p : pages) n += fs::file_size(p);
    return n;
  }
};

// Reading and decoding every page once, into the code points the page
// parsers read: what any conversion must do.
std::size_t ReadAndDecode(const Race& race) {
  std::size_t chars = 0;
  std::string bytes;
  for (const fs::path& p : race.pages) {
    ReadFileBytes(p, bytes);
    chars += text::DecodeCp932ToU32(bytes).size();
  }
  return chars;
}

// Wall-clock and process CPU seconds.
struct Times {
  double wall = 0;
  double cpu = 0;
};

Times Now() {
  timespec cpu{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
          static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each iteration reads and decodes the pages once (the floor) and converts
// the race once, so that both see the same state of a shared machine; the
// ratios are of the medians. The iteration time is the conversion's.
// A race's pages and a converter for them.
struct Converting {
  Race race;
  SystemClock clock;
  TerminalUserInterface ui;
  Environment env{race.root, clock, ui};
  OddsConverter conv{env};
};

void BM_ConvertRace(benchmark::State& state) {
  Converting c;
  Race& race = c.race;
  OddsConverter& conv = c.conv;
  conv.SetFolder(race.root / "Data");
  conv.SetLeftHtml(true);
  bool ok = true;
  std::vector<double> floorWall, floorCpu, convWall, convCpu;
  for (auto _ : state) {
    const Times t0 = Now();
    benchmark::DoNotOptimize(ReadAndDecode(race));
    const Times t1 = Now();
    KaisaiRecord meeting = race.meeting;
    ok = conv.AnalyseOdds(meeting, kRace, 0).Ok() && ok;
    const Times t2 = Now();
    floorWall.push_back(t1.wall - t0.wall);
    floorCpu.push_back(t1.cpu - t0.cpu);
    convWall.push_back(t2.wall - t1.wall);
    convCpu.push_back(t2.cpu - t1.cpu);
    state.SetIterationTime(t2.wall - t1.wall);
  }
  if (!ok) state.SkipWithError("conversion failed");
  const double wall = Median(convWall);
  state.counters["page_kb"] = static_cast<double>(race.Bytes()) / 1024.0;
  state.counters["conv_ms"] = wall * 1e3;
  state.counters["floor_ms"] = Median(floorWall) * 1e3;
  state.counters["floor_cpu_ms"] = Median(floorCpu) * 1e3;
  state.counters["ratio"] = wall / Median(floorWall);
  state.counters["ratio_cpu"] = Median(convCpu) / Median(floorCpu);
  state.counters["day_ms"] = wall * 36 * 1e3;
}
BENCHMARK(BM_ConvertRace)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

void BM_ReadAndDecodeFloor(benchmark::State& state) {
  Race race;
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndDecode(race));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * race.Bytes()));
}
BENCHMARK(BM_ReadAndDecodeFloor)->Unit(benchmark::kMillisecond);

// The page parsers alone: the pages' text already in memory, no files.
void BM_ParsePagesInMemory(benchmark::State& state) {
  Converting c;
  std::vector<std::pair<BetType, int>> kinds{
      {BetType::Tan, 0}, {BetType::Wakufuku, 0}, {BetType::Umaren, 0}, {BetType::Umatan, 0}, {BetType::Wide, 0}};
  for (int h = 1; h <= kRunners; ++h) {
    kinds.emplace_back(BetType::Sanrenpuku, h);
    kinds.emplace_back(BetType::Sanrentan, h);
  }
  std::vector<std::string> pages;
  std::string bytes;
  for (const fs::path& p : c.race.pages) {
    ReadFileBytes(p, bytes);
    pages.push_back(text::DecodeCp932(bytes));
  }
  for (auto _ : state)
    for (std::size_t i = 0; i < pages.size(); ++i)
      benchmark::DoNotOptimize(c.conv.AnalysePage(kinds[i].first, pages[i], kinds[i].second));
}
BENCHMARK(BM_ParsePagesInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
