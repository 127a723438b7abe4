// Scanning a saved page cell by cell with the cursor helpers, the way the
// race-card, odds and results converters walk their pages. The page buffer
// must keep this linear in the page size; the plain string form, which
// copies the rest of the text at every step, is measured beside it on small
// pages to show what the buffer saves.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/HtmlBuffer.h"
#include "core/clsCommon.h"

namespace velmora {
namespace {

// An odds-like table of about `bytes` bytes: a heading, then rows of four
// cells, then the end of the table. Names are full-width, as on the site.
std::string MakePage(std::size_t bytes) {
  std::string page =
      "<HTML><BODY><TABLE CLASS=\"ODDS\"><TR><TH COLSPAN=\"4\" BGCOLOR=\"#80FFFF\">単勝・複勝</TH></TR>\r\n";
  for (int row = 1; page.size() < bytes; ++row) {
    const std::string n = std::to_string(row);
    page += "<TR><TD ALIGN=\"CENTER\">" + n + "</TD><TD ALIGN=\"LEFT\">ベルモラ" + n + "</TD><TD ALIGN=\"RIGHT\">" +
            std::to_string(row % 997) + ".5</TD><TD ALIGN=\"RIGHT\">1.2&nbsp;-&nbsp;" + std::to_string(row % 89) +
            ".4</TD></TR>\r\n";
  }
  return page + "</TABLE></BODY></HTML>\r\n";
}

// Cut to the table, then test the marker set at every row (one marker lies
// far behind and one far ahead, as on real pages) and read four cells.
template <typename Buffer>
std::int64_t ScanPage(Buffer& buf) {
  std::int64_t cells = 0;
  clsCommon::CutHtmlText(buf, "<table class=\"odds\">", true);
  clsCommon::GetHtmlText(buf, "<TH COLSPAN=", "</TH>", true, false);
  while (true) {
    if constexpr (std::is_same_v<Buffer, HtmlBuffer>) {
      if (buf.FirstOf({"<TH COLSPAN=", "<TR><TD", "</TABLE>"}) != 1) break;
    } else {
      if (HtmlBuffer(buf).FirstOf({"<TH COLSPAN=", "<TR><TD", "</TABLE>"}) != 1) break;
    }
    clsCommon::CutHtmlText(buf, "<tr>", true);
    for (int i = 0; i < 4; ++i) {
      std::string cell = clsCommon::GetHtmlText(buf, "<TD ", "</TD>", true, false);
      cells += static_cast<std::int64_t>(!cell.empty());
    }
  }
  return cells;
}

void Report(benchmark::State& state, std::size_t pageBytes) {
  state.SetComplexityN(static_cast<std::int64_t>(pageBytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pageBytes));
  // Seconds per byte of page.
  state.counters["time_per_byte"] = benchmark::Counter(
      static_cast<double>(pageBytes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScanPageBuffer(benchmark::State& state) {
  const std::string page = MakePage(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    HtmlBuffer buf(page);
    benchmark::DoNotOptimize(ScanPage(buf));
  }
  Report(state, page.size());
}
BENCHMARK(BM_ScanPageBuffer)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The meeting page parser's way in: the page upper-cased once, then scanned.
void BM_ScanUpperCasedPage(benchmark::State& state) {
  const std::string page = MakePage(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    HtmlBuffer buf(page);
    buf.ToUpper();
    benchmark::DoNotOptimize(ScanPage(buf));
  }
  Report(state, page.size());
}
BENCHMARK(BM_ScanUpperCasedPage)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// For comparison only: the plain string form copies the rest at every cut.
void BM_ScanPageString(benchmark::State& state) {
  const std::string page = MakePage(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) {
    std::string buf = page;
    benchmark::DoNotOptimize(ScanPage(buf));
  }
  Report(state, page.size());
}
BENCHMARK(BM_ScanPageString)
    ->Arg(12)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

}  // namespace
}  // namespace velmora
