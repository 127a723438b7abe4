// Big local files, one step per run so that /usr/bin/time -v tells each
// step's time and peak memory on its own (bench/bigfiles.sh runs them all):
//
//   bench_bigfiles make-page DIR MB [row]   a meeting page of MB megabytes: the
//                                           padding between the tables, or
//                                           (with "row") inside one race row
//   bench_bigfiles parse-page DIR           parse DIR/spat4/spat4_kaisai.htm
//   bench_bigfiles make-day DIR MB          a day folder with a file of MB megabytes
//   bench_bigfiles archive DIR              archive that day folder
//
// The files are written piece by piece, so making them costs no memory.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "automation/LzhArchive.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "spat4/clsKaisaiInfo.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora;

std::string RaceTable(const std::string& padding) {
  std::string t = "<form method=\"post\" name=\"action\" action=\"/keiba/pc\">\n<table>\n";
  for (int r = 1; r <= 12; ++r) {
    t += "<tr><td class=\"r\">" + std::to_string(r) + "R</td>\n<td>\t" + std::to_string(14 + r / 2) + ":" +
         (r % 2 ? "30" : "00") + "</td><td>第" + std::to_string(r) +
         "競走</td><td>ダ1200</td><td><b>発売中</b></td><td>-" + (r == 1 ? padding : std::string()) + "</td></tr>\n";
  }
  return t + "</table>\n</form>\n";
}

// Rows of a table between the forms, or (inRow) text and markup that may
// stand inside one cell.
void WriteFiller(std::ofstream& out, std::uint64_t bytes, bool inRow) {
  const std::string row =
      inRow ? "<b>12.3</b>&nbsp;<i>x</i>\r\n" : "<tr><td class=\"x\">&nbsp;</td><td>12.3</td></tr>\r\n";
  for (std::uint64_t n = 0; n < bytes; n += row.size()) out << row;
}

int MakePage(const fs::path& dir, std::uint64_t mb, bool inRow) {
  fs::create_directories(dir / "spat4");
  std::ofstream out(dir / "spat4" / "spat4_kaisai.htm", std::ios::binary);
  const std::string head = text::EncodeCp932(
      "<html><body><table><tr><th height=\"25\">2010年3月13日(土) 現在の 開催要領</th></tr></table>\n"
      "<table><tr><th colspan=\"7\" bgcolor=\"#90e5ff\">大井競馬 第13回 第3日</th></tr></table>\n");
  out << head;
  const std::string marker = "@@PADDING@@";
  const std::string table = text::EncodeCp932(RaceTable(inRow ? marker : std::string()));
  const std::size_t at = table.find(marker);
  out << table.substr(0, inRow ? at : table.size());
  WriteFiller(out, mb << 20, inRow);
  if (inRow) out << table.substr(at + marker.size());
  out << "</body></html>";
  return out ? 0 : 1;
}

int ParsePage(const fs::path& dir) {
  ManualClock clock(DateTime::FromCivil({2010, 3, 13, 12, 0, 0}));
  ScriptedUserInterface ui;
  Environment env(dir, clock, ui);
  clsKaisaiInfo info(env);
  info.SetTemporaryFolder(dir / "spat4");
  const int meetings = info.AnalyseKaisaiInfo();
  std::printf("meetings %d, races %d\n", meetings, info.GetKaisai(0).RaceNo);
  return meetings == 1 ? 0 : 1;
}

int MakeDay(const fs::path& dir, std::uint64_t mb) {
  fs::create_directories(dir / "day");
  std::ofstream(dir / "day" / "small.txt", std::ios::binary) << "small";
  std::ofstream out(dir / "day" / "big.htm", std::ios::binary);
  std::mt19937 random(3);
  std::string row;
  for (std::uint64_t written = 0; written < (mb << 20); written += row.size()) {
    row = "<tr><td class=\"odds\">" + std::to_string(random() % 10000) + "</td><td>" + std::to_string(random() % 100) +
          "</td></tr>\r\n";
    out << row;
  }
  return out ? 0 : 1;
}

int Archive(const fs::path& dir) {
  std::string error;
  const bool ok = LzhArchive::AddFolder(dir / "spat4_20100313.lzh", dir / "day", &error);
  std::printf("%s %s\n", ok ? "archived" : "failed", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string step = argc > 2 ? argv[1] : "";
  const fs::path dir = argc > 2 ? argv[2] : "";
  const std::uint64_t mb = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0;
  if (step == "make-page") return MakePage(dir, mb, argc > 4 && std::string(argv[4]) == "row");
  if (step == "parse-page") return ParsePage(dir);
  if (step == "make-day") return MakeDay(dir, mb);
  if (step == "archive") return Archive(dir);
  std::fprintf(stderr, "usage: bench_bigfiles make-page|parse-page|make-day|archive DIR [MB] [row]\n");
  return 2;
}
