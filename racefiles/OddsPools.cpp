/*
 * Implements the pool helpers and the pool file. PoolHasOdds and CopyPool work on one pool, named
 * by OddsPool, inside a RaceOdds; 単複 and 枠 pools share TanFukuWakuOdds, so they are handled field
 * by field. Check hashes the odds text, Build writes that check and one time per pool, and Read
 * accepts a pool file only when the check matches the given odds text and every pool key is
 * present with an empty or parseable time.
 */
#include "racefiles/OddsPools.h"

#include <cstdio>

#include "core/Text.h"
#include "core/clsCommon.h"

namespace velmora {
namespace {

constexpr std::string_view kHeader = ";ベルモラ for SPAT4 オッズ取得時刻";
constexpr std::string_view kSection = "[Pools]";

// Folds only ASCII A–Z; every other byte, including multi-byte text, must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Also drops a trailing CR, so a value split off a CR LF line compares equal to the written one.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool PoolHasOdds(const RaceOdds& odds, OddsPool pool) {
  const TanFukuWakuOdds& t = odds.TanFukuWaku;
  switch (pool) {
    case OddsPool::Tan:
      // The 単複 pool counts as holding odds when either of its two flags is set.
      return t.TanshoOK || t.FukushoOK;
    case OddsPool::Waku:
      return t.WakurenOK || t.WakutanOK;
    case OddsPool::Umaren:
      return odds.Umaren.OK;
    case OddsPool::Wide:
      return odds.Wide.OK;
    case OddsPool::Umatan:
      return odds.Umatan.OK;
    case OddsPool::Sanrenpuku:
      return odds.Sanrenpuku.OK;
    case OddsPool::Sanrentan:
      return odds.Sanrentan.OK;
  }
  // Reached only by a value outside the enum's listed pools.
  return false;
}

void CopyPool(const RaceOdds& from, RaceOdds& to, OddsPool pool) {
  const TanFukuWakuOdds& f = from.TanFukuWaku;
  TanFukuWakuOdds& t = to.TanFukuWaku;
  switch (pool) {
    // 単複 and 枠 live in one struct, so each copies only its own fields; assigning the whole struct
    // would overwrite the other pool.
    case OddsPool::Tan:
      t.Tansho = f.Tansho;
      t.Fukusho = f.Fukusho;
      t.TanshoOK = f.TanshoOK;
      t.FukushoOK = f.FukushoOK;
      break;
    case OddsPool::Waku:
      t.Wakuren = f.Wakuren;
      t.Wakutan = f.Wakutan;
      t.WakurenOK = f.WakurenOK;
      t.WakutanOK = f.WakutanOK;
      break;
    case OddsPool::Umaren:
      to.Umaren = from.Umaren;
      break;
    case OddsPool::Wide:
      to.Wide = from.Wide;
      break;
    case OddsPool::Umatan:
      to.Umatan = from.Umatan;
      break;
    case OddsPool::Sanrenpuku:
      to.Sanrenpuku = from.Sanrenpuku;
      break;
    case OddsPool::Sanrentan:
      to.Sanrentan = from.Sanrentan;
      break;
  }
}

// FNV-1a over the text: enough to tell one odds file from another.
std::string OddsPoolFile::Check(std::string_view oddsText) {
  // 64-bit FNV offset basis; the multiplier below is the FNV prime, and unsigned wrap-around is
  // part of the hash.
  std::uint64_t h = 14695981039346656037ull;
  for (char c : oddsText) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // 16 hex digits plus the terminating null.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(h));
  return buf;
}

std::string OddsPoolFile::Build(const OddsPoolTimes& times, std::string_view oddsText) {
  std::string out;
  auto line = [&out](std::string_view l) {
    out += l;
    out += "\r\n";
  };
  line(kHeader);
  line(kSection);
  line("Odds=" + Check(oddsText));
  for (std::size_t p = 0; p < kOddsPools; ++p) {
    const DateTime t = times.fetched[p];
    // A pool without odds has the empty date and is written as an empty value; Read turns this
    // back into the empty date.
    line(std::string(kOddsPoolTable[p].key) + "=" + (t.IsEmpty() ? "" : t.Format("yyyy/mm/dd hh:nn:ss")));
  }
  return out;
}

std::optional<OddsPoolTimes> OddsPoolFile::Read(std::string_view poolText, std::string_view oddsText) {
  OddsPoolTimes times;
  std::array<bool, kOddsPools> seen{};
  bool checked = false;
  for (std::string_view raw : text::SplitLines(poolText)) {
    const std::string line = clsCommon::EraseComment(raw);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = Trimmed(std::string_view(line).substr(0, eq));
    const std::string_view value = Trimmed(std::string_view(line).substr(eq + 1));
    if (EqualsNoCase(key, "Odds")) {
      // A check for different odds text rejects the whole file at once.
      if (value != Check(oddsText)) return std::nullopt;
      checked = true;
      continue;
    }
    for (std::size_t p = 0; p < kOddsPools; ++p) {
      if (!EqualsNoCase(key, kOddsPoolTable[p].key)) continue;
      // An empty value leaves the default empty date but still counts the key as present.
      if (!value.empty()) {
        const std::optional<DateTime> t = DateTime::Parse(value);
        if (!t) return std::nullopt;
        times.fetched[p] = *t;
      }
      // A repeated key is accepted, and its last time wins.
      seen[p] = true;
    }
  }
  // Any pool key missing from the file rejects it, as does a missing Odds line.
  for (bool s : seen)
    if (!s) return std::nullopt;
  if (!checked) return std::nullopt;
  return times;
}

}  // namespace velmora
