/*
 * Compresses a byte stream into the -lh5- format: input is read one segment at a time into a
 * buffer that keeps the previous segment's last window of bytes in front. Each segment is parsed
 * into literal and match tokens, either lazily or by a cost-driven shortest-path parse repeated
 * over several passes. The tokens are then cut into blocks and written with their own Huffman
 * trees. Block sizes are chosen by writing candidates into a scratch bit writer and comparing bit
 * counts. Each segment's finished bytes are handed to the writer before the next segment is read.
 */
#include "automation/Lh5Encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "automation/LzhBitWriter.h"
#include "automation/LzhHuffman.h"
#include "automation/LzhMatchFinder.h"

namespace velmora {
namespace {

// One c code for each byte value, then one for each match length from kMinMatch to kMaxMatch.
constexpr int kNC = 256 + LzhMatchFinder::kMaxMatch - LzhMatchFinder::kMinMatch + 1;  // 510
constexpr int kNP = 14;  // distance classes of an 8 KiB window
constexpr int kNT = 19;  // code-length alphabet
constexpr int kCBits = 9;
constexpr int kPBits = 4;
constexpr int kTBits = 5;
// Capped so that a block's token count fits the 16-bit count written at the head of each block.
constexpr std::size_t kMaxBlockCodes = 65535;

struct Token {
  std::uint16_t symbol;    // c code
  // Only meaningful when symbol is 256 or more; literals leave it 0.
  std::uint16_t position;  // distance - 1, for matches
};

Token Literal(unsigned char c) { return {c, 0}; }
Token MatchToken(int length, int distance) {
  return {static_cast<std::uint16_t>(256 + length - LzhMatchFinder::kMinMatch),
          static_cast<std::uint16_t>(distance - 1)};
}
// The p class of a match is the bit width of distance-1. For example, distance 1 gives position 0
// and class 0, and distance 5 gives position 4 and class 3; the largest 8 KiB distance, 8192,
// gives class 13.
int PCode(unsigned position) { return static_cast<int>(std::bit_width(position)); }

// Bits a code costs under the current statistics.
struct Costs {
  std::array<std::uint32_t, kNC> c{};
  std::array<std::uint32_t, kNP> p{};  // including the extra bits
  // Sum of the c code's bits and the p class's bits, with the p bits already including the class's
  // extra bits.
  std::uint32_t Match(int length, int distance) const {
    return c[static_cast<std::size_t>(256 + length - LzhMatchFinder::kMinMatch)] +
           p[static_cast<std::size_t>(PCode(static_cast<unsigned>(distance - 1)))];
  }
};

// First-pass guesses, used before any statistics exist. A literal costs 8 bits. A match length
// code costs 7 bits, plus 1 for every 8 codes above 256, capped at 15. p class i costs 3 bits plus
// i-1 extra bits, so classes 0 and 1 cost 3 and class 13 costs 15.
Costs InitialCosts() {
  Costs k;
  for (int i = 0; i < kNC; ++i) k.c[static_cast<std::size_t>(i)] = i < 256 ? 8 : 7 + std::min(i - 256, 64) / 8;
  for (int i = 0; i < kNP; ++i) k.p[static_cast<std::size_t>(i)] = 3 + std::max(i - 1, 0);
  return k;
}

template <std::size_t N>
std::array<std::uint32_t, N> LengthCosts(const std::vector<std::uint32_t>& freq) {
  std::vector<std::uint8_t> len = LzhHuffman::Lengths(freq);
  std::array<std::uint32_t, N> cost{};
  // A symbol that occurred but received no code length is priced at 1 bit. One that never occurred
  // costs one more than the longest possible code, so later passes can still choose it but prefer
  // symbols already seen.
  for (std::size_t i = 0; i < N; ++i) cost[i] = len[i] != 0 ? len[i] : (freq[i] != 0 ? 1 : LzhHuffman::kMaxBits + 1);
  return cost;
}

Costs CostsOf(std::span<const Token> tokens) {
  std::vector<std::uint32_t> cf(kNC, 0), pf(kNP, 0);
  for (const Token& t : tokens) {
    ++cf[t.symbol];
    if (t.symbol >= 256) ++pf[static_cast<std::size_t>(PCode(t.position))];
  }
  Costs k;
  k.c = LengthCosts<kNC>(cf);
  k.p = LengthCosts<kNP>(pf);
  // Classes 0 and 1 carry no extra bits. Class i of 2 or more carries i-1 extra bits, because the
  // top bit of the position is implied by the class.
  for (int i = 2; i < kNP; ++i) k.p[static_cast<std::size_t>(i)] += static_cast<std::uint32_t>(i - 1);
  return k;
}

// --- parsing -------------------------------------------------------------

// data[0, start) is what came before (the window), coded already.
std::vector<Token> LazyParse(std::string_view data, std::size_t start, int maxChain) {
  std::vector<Token> out;
  const std::size_t n = data.size();
  // An empty segment yields no tokens.
  if (n <= start) return out;
  LzhMatchFinder mf(data, maxChain);
  // Window bytes are only inserted, never coded, so that matches can reach back into them.
  for (std::size_t p = 0; p < start; ++p) mf.Insert(p);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  std::size_t i = start;
  LzhMatchFinder::Match cur = mf.Find(start);
  while (i < n) {
    // A three-byte match far back costs more than three literals.
    if (cur.length < 3 || (cur.length == 3 && cur.distance > 2048)) {
      out.push_back(Literal(byte(i)));
      if (++i < n) cur = mf.Find(i);
      continue;
    }
    // Tracks the last position handed to Find, so that the insertion loop below starts after it.
    std::size_t inserted = i;
    if (i + 1 < n) {
      LzhMatchFinder::Match next = mf.Find(i + 1);
      inserted = i + 1;
      // Lazy step: if the match starting one byte later is longer, this byte goes out as a literal
      // and the later match is considered in turn. For example, a length-4 match at i and a
      // length-6 match at i+1 give a literal followed by the 6.
      if (next.length > cur.length) {
        out.push_back(Literal(byte(i)));
        ++i;
        cur = next;
        continue;
      }
    }
    out.push_back(MatchToken(cur.length, cur.distance));
    // The positions a taken match covers are added to the finder so that later matches can start
    // inside it.
    for (std::size_t p = inserted + 1; p < i + static_cast<std::size_t>(cur.length); ++p) mf.Insert(p);
    i += static_cast<std::size_t>(cur.length);
    // Find is never called at n.
    if (i < n) cur = mf.Find(i);
  }
  return out;
}

// Every position's candidate matches, found once and priced again on each
// pass. A very long match is taken as it is and the positions it covers are
// not searched (they are listed empty). Positions count from `start`.
struct MatchTable {
  // Position i's matches are matches[first[i], first[i+1]); the extra last entry closes the final
  // range.
  std::vector<std::uint32_t> first;  // per position + 1
  // Each position's list is treated as ordered by rising length: the back is taken as the longest,
  // and OptimalParse relies on the order.
  std::vector<LzhMatchFinder::Match> matches;
};

MatchTable FindMatches(std::string_view data, std::size_t start, int maxChain, int niceLength) {
  MatchTable t;
  // Callers pass start no greater than data.size().
  const std::size_t n = data.size() - start;
  t.first.assign(n + 1, 0);
  LzhMatchFinder mf(data, maxChain);
  for (std::size_t p = 0; p < start; ++p) mf.Insert(p);
  std::vector<LzhMatchFinder::Match> found;
  for (std::size_t i = 0; i < n;) {
    t.first[i] = static_cast<std::uint32_t>(t.matches.size());
    mf.FindAll(start + i, found);
    t.matches.insert(t.matches.end(), found.begin(), found.end());
    std::size_t next = i + 1;
    // A match of niceLength or more is taken whole. With niceLength 64 and a 100-byte match at i,
    // positions i+1 to i+99 are inserted but get empty ranges, and the next search is at i+100.
    if (!found.empty() && found.back().length >= niceLength) {
      next = i + static_cast<std::size_t>(found.back().length);
      for (std::size_t p = i + 1; p < next; ++p) {
        mf.Insert(start + p);
        t.first[p] = static_cast<std::uint32_t>(t.matches.size());
      }
    }
    i = next;
  }
  t.first[n] = static_cast<std::uint32_t>(t.matches.size());
  return t;
}

// `data` from the first position to code on (the matches of `table` reach
// back before it).
std::vector<Token> OptimalParse(std::string_view data, const MatchTable& table, const Costs& costs) {
  const std::size_t n = data.size();
  constexpr std::uint32_t kInf = std::numeric_limits<std::uint32_t>::max();
  // price[j] is the fewest bits found for coding the first j bytes; length[j] and distance[j]
  // record the last step that achieved it.
  std::vector<std::uint32_t> price(n + 1, kInf);
  std::vector<std::uint16_t> length(n + 1, 0), distance(n + 1, 0);
  price[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (price[i] == kInf) continue;
    const std::uint32_t lit = price[i] + costs.c[static_cast<unsigned char>(data[i])];
    if (lit < price[i + 1]) {
      price[i + 1] = lit;
      length[i + 1] = 1;
    }
    // Each length is priced only with the first match in the list that reaches it. For matches of
    // length 5 and then length 9, lengths 3 to 5 use the first match's distance and 6 to 9 use the
    // second's.
    int from = LzhMatchFinder::kMinMatch;
    for (std::uint32_t k = table.first[i]; k < table.first[i + 1]; ++k) {
      const LzhMatchFinder::Match m = table.matches[k];
      for (int len = from; len <= m.length; ++len) {
        const std::uint32_t cost = price[i] + costs.Match(len, m.distance);
        const std::size_t to = i + static_cast<std::size_t>(len);
        if (cost < price[to]) {
          price[to] = cost;
          length[to] = static_cast<std::uint16_t>(len);
          distance[to] = static_cast<std::uint16_t>(m.distance);
        }
      }
      from = m.length + 1;
    }
  }
  std::vector<Token> out;
  // Walks back from the end along the recorded steps, so the tokens come out in reverse order
  // until the final reverse.
  for (std::size_t i = n; i > 0;) {
    if (length[i] == 1) {
      out.push_back(Literal(static_cast<unsigned char>(data[i - 1])));
      i -= 1;
    } else {
      out.push_back(MatchToken(length[i], distance[i]));
      i -= length[i];
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// --- block coding ----------------------------------------------------------

int UsedCount(const std::vector<std::uint32_t>& freq, int* only) {
  // Returns how many symbols occur. *only ends as the last symbol that occurs, which identifies
  // the symbol when exactly one occurs, and is 0 when none does.
  int used = 0;
  *only = 0;
  for (std::size_t i = 0; i < freq.size(); ++i) {
    if (freq[i] != 0) {
      ++used;
      *only = static_cast<int>(i);
    }
  }
  return used;
}

// The c lengths as t symbols: 0 = one zero, 1 = 3..18 zeros (4 bits),
// 2 = 20..531 zeros (9 bits), k+2 = length k. A run of 19 zeros is "one
// zero" and "18 zeros".
struct TSymbol {
  std::uint8_t symbol;
  std::uint16_t extra;
};

std::vector<TSymbol> CodeLengthSymbols(const std::vector<std::uint8_t>& clen, std::size_t n) {
  std::vector<TSymbol> out;
  for (std::size_t i = 0; i < n;) {
    if (clen[i] != 0) {
      out.push_back({static_cast<std::uint8_t>(clen[i] + 2), 0});
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i < n && clen[i] == 0) {
      ++run;
      ++i;
    }
    // One or two zeros are coded as separate zero symbols rather than a run.
    if (run <= 2) {
      for (std::size_t k = 0; k < run; ++k) out.push_back({0, 0});
    } else if (run <= 18) {
      out.push_back({1, static_cast<std::uint16_t>(run - 3)});
    } else if (run == 19) {
      out.push_back({0, 0});
      out.push_back({1, 15});
    } else {
      out.push_back({2, static_cast<std::uint16_t>(run - 20)});
    }
  }
  return out;
}

// Lengths of a p or t tree: their count, then each as 3 bits (7 and more as
// "111" followed by one 1 per step above 7 and a 0). After entry
// `special`, 2 bits tell how many zero lengths follow.
void WritePtLengths(LzhBitWriter& w, const std::vector<std::uint8_t>& len, int bits, int special) {
  std::size_t n = len.size();
  while (n > 0 && len[n - 1] == 0) --n;
  w.Put(bits, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < n;) {
    const int k = len[i++];
    if (k <= 6) {
      w.Put(3, static_cast<std::uint32_t>(k));
    } else {
      // Lengths of 7 or more take k-3 bits. For example, k=7 writes 1110 and k=9 writes 111110.
      w.Put(k - 3, (1u << (k - 3)) - 2);
    }
    // For the t tree, special is 3. After the third entry, up to three zero lengths at indices 3
    // to 5 are counted and skipped. The p tree passes -1, so it never takes this path.
    if (static_cast<int>(i) == special) {
      std::size_t zeros = 0;
      while (i + zeros < 6 && len[i + zeros] == 0) ++zeros;
      w.Put(2, static_cast<std::uint32_t>(zeros));
      i += zeros;
    }
  }
}

void WriteBlock(LzhBitWriter& w, std::span<const Token> tokens) {
  std::vector<std::uint32_t> cf(kNC, 0), pf(kNP, 0);
  for (const Token& t : tokens) {
    ++cf[t.symbol];
    if (t.symbol >= 256) ++pf[static_cast<std::size_t>(PCode(t.position))];
  }
  const std::vector<std::uint8_t> clen = LzhHuffman::Lengths(cf);
  const std::vector<std::uint16_t> ccode = LzhHuffman::Codes(clen);
  const std::vector<std::uint8_t> plen = LzhHuffman::Lengths(pf);
  const std::vector<std::uint16_t> pcode = LzhHuffman::Codes(plen);

  // ForEachShare keeps this count within 16 bits.
  w.Put(16, static_cast<std::uint32_t>(tokens.size()));
  int onlyC = 0;
  if (UsedCount(cf, &onlyC) >= 2) {
    std::size_t n = clen.size();
    while (n > 0 && clen[n - 1] == 0) --n;
    const std::vector<TSymbol> ts = CodeLengthSymbols(clen, n);
    std::vector<std::uint32_t> tf(kNT, 0);
    for (const TSymbol& s : ts) ++tf[s.symbol];
    const std::vector<std::uint8_t> tlen = LzhHuffman::Lengths(tf);
    const std::vector<std::uint16_t> tcode = LzhHuffman::Codes(tlen);
    int onlyT = 0;
    if (UsedCount(tf, &onlyT) >= 2) {
      WritePtLengths(w, tlen, kTBits, 3);
    } else {
      // A one-symbol t tree is sent as count 0 followed by that symbol.
      w.Put(kTBits, 0);
      w.Put(kTBits, static_cast<std::uint32_t>(onlyT));
    }
    w.Put(kCBits, static_cast<std::uint32_t>(n));
    for (const TSymbol& s : ts) {
      w.Put(tlen[s.symbol], tcode[s.symbol]);
      // Run symbols carry their extra values: symbol 1 uses 4 bits (run-3, from 0 to 15), and
      // symbol 2 uses 9 bits.
      if (s.symbol == 1) w.Put(4, s.extra);
      if (s.symbol == 2) w.Put(kCBits, s.extra);
    }
  } else {
    // With at most one c symbol, the t and c trees are both sent empty and the lone c symbol is
    // given instead.
    w.Put(kTBits, 0);
    w.Put(kTBits, 0);
    w.Put(kCBits, 0);
    w.Put(kCBits, static_cast<std::uint32_t>(onlyC));
  }
  int onlyP = 0;
  if (UsedCount(pf, &onlyP) >= 2) {
    WritePtLengths(w, plen, kPBits, -1);
  } else {
    w.Put(kPBits, 0);
    w.Put(kPBits, static_cast<std::uint32_t>(onlyP));
  }
  for (const Token& t : tokens) {
    w.Put(clen[t.symbol], ccode[t.symbol]);
    if (t.symbol < 256) continue;
    const int pc = PCode(t.position);
    w.Put(plen[static_cast<std::size_t>(pc)], pcode[static_cast<std::size_t>(pc)]);
    // Only the low pc-1 bits of the position follow. For example, position 4 (pc 3) sends 2 bits,
    // 00.
    if (pc > 1) w.Put(pc - 1, t.position & ((1u << (pc - 1)) - 1));
  }
}

// Measures a block by writing it in full into a throwaway writer, so each call costs a complete
// encoding.
std::uint64_t BlockBits(std::span<const Token> tokens) {
  LzhBitWriter scratch;
  WriteBlock(scratch, tokens);
  return scratch.BitCount();
}

// Splits a block where its parts, each with trees of its own, cost less
// than the whole: the best of seven cut points, then the parts again.
void SplitBlock(std::span<const Token> tokens, std::uint64_t bits, int depth, std::vector<std::size_t>& cuts,
                std::size_t offset) {
  constexpr std::size_t kMinBlock = 1024;
  // The depth limit bounds the recursion at 16 parts per share. A block shorter than 2048 tokens
  // is not split, because neither part could reach kMinBlock.
  if (depth == 0 || tokens.size() < 2 * kMinBlock) return;
  std::size_t bestCut = 0;
  std::uint64_t bestLeft = 0, bestRight = 0;
  std::uint64_t best = bits;
  for (int k = 1; k < 8; ++k) {
    // Candidate cuts sit at eighths. For 4096 tokens, the cuts at 512 and 3584 are skipped as too
    // small, leaving 1024 to 3072.
    const std::size_t cut = tokens.size() * static_cast<std::size_t>(k) / 8;
    if (cut < kMinBlock || tokens.size() - cut < kMinBlock) continue;
    const std::uint64_t left = BlockBits(tokens.first(cut));
    const std::uint64_t right = BlockBits(tokens.subspan(cut));
    if (left + right < best) {
      best = left + right;
      bestCut = cut;
      bestLeft = left;
      bestRight = right;
    }
  }
  if (bestCut == 0) return;
  SplitBlock(tokens.first(bestCut), bestLeft, depth - 1, cuts, offset);
  // Recursing left, then recording the cut, then recursing right keeps the cuts in increasing
  // order. Adding offset makes them absolute within the share's caller.
  cuts.push_back(offset + bestCut);
  SplitBlock(tokens.subspan(bestCut), bestRight, depth - 1, cuts, offset + bestCut);
}

// At most 65535 codes a block: the codes in equal shares of that size.
template <typename Visit>
void ForEachShare(std::span<const Token> tokens, Visit visit) {
  // Ceiling division: 70000 tokens give 2 shares of 35000 each, rather than one full share and a
  // small remainder.
  const std::size_t shares = (tokens.size() + kMaxBlockCodes - 1) / kMaxBlockCodes;
  for (std::size_t b = 0; b < shares; ++b) {
    const std::size_t begin = tokens.size() * b / shares;
    const std::size_t end = tokens.size() * (b + 1) / shares;
    visit(begin, tokens.subspan(begin, end - begin));
  }
}

// The coded size before splitting; enough to compare two parses.
std::uint64_t UnsplitBits(std::span<const Token> tokens) {
  std::uint64_t bits = 0;
  ForEachShare(tokens, [&](std::size_t, std::span<const Token> share) { bits += BlockBits(share); });
  return bits;
}

void Encode(std::span<const Token> tokens, LzhBitWriter& w) {
  // The shares are split further where the content changes enough to pay
  // for new trees.
  std::vector<std::size_t> cuts;
  ForEachShare(tokens, [&](std::size_t begin, std::span<const Token> share) {
    // A share boundary is always a cut, pushed before that share's own cuts so the list stays
    // sorted.
    if (begin > 0) cuts.push_back(begin);
    SplitBlock(share, BlockBits(share), 4, cuts, begin);
  });
  // The closing end, so that each consecutive pair of cuts bounds one block.
  cuts.push_back(tokens.size());
  std::size_t begin = 0;
  for (std::size_t end : cuts) {
    WriteBlock(w, tokens.subspan(begin, end - begin));
    begin = end;
  }
}

// The codes of data[start, end), the window before start to match against.
std::vector<Token> Parse(std::string_view data, std::size_t start, const Lh5Encoder::Options& options) {
  if (!options.optimalParse) return LazyParse(data, start, options.maxChain);
  const MatchTable table = FindMatches(data, start, options.maxChain, options.niceLength);
  // The parse starts at start, so its positions line up with those of the match table.
  const std::string_view coded = data.substr(start);
  Costs costs = InitialCosts();
  std::vector<Token> best;
  std::uint64_t bestBits = std::numeric_limits<std::uint64_t>::max();
  // Each pass parses with the current costs, measures the result unsplit, and then derives the
  // next pass's costs from the tokens just made. The cheapest parse of all passes is kept, and at
  // least one pass always runs.
  for (int pass = 0; pass < std::max(options.passes, 1); ++pass) {
    std::vector<Token> tokens = OptimalParse(coded, table, costs);
    const std::uint64_t bits = UnsplitBits(tokens);
    costs = CostsOf(tokens);
    if (bits < bestBits) {
      bestBits = bits;
      best = std::move(tokens);
    }
  }
  return best;
}

}  // namespace

std::string Lh5Encoder::Compress(std::string_view data) { return Compress(data, Options{}); }

std::string Lh5Encoder::Compress(std::string_view data, const Options& options) {
  std::string out;
  std::size_t at = 0;
  CompressStream(
      [&](char* buffer, std::size_t count) -> std::optional<std::size_t> {
        // Hands over the input a piece at a time and returns 0 once it is used up. Neither
        // callback can fail, so the result of CompressStream is not checked.
        const std::size_t n = std::min(count, data.size() - at);
        std::copy_n(data.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view bytes) {
        out += bytes;
        return true;
      },
      options);
  return out;
}

bool Lh5Encoder::CompressStream(const Reader& read, const Writer& write) {
  return CompressStream(read, write, Options{});
}

bool Lh5Encoder::CompressStream(const Reader& read, const Writer& write, const Options& options) {
  // The buffer holds the window (the last kWindow bytes coded) and then the
  // segment to code; the next segment's window is moved to its front.
  constexpr std::size_t kWindow = LzhMatchFinder::kWindow;
  // Matches never reach beyond this buffer, so memory stays fixed whatever the input's size.
  std::string buffer(kWindow + kSegment, '\0');
  std::size_t window = 0;
  LzhBitWriter w;
  for (;;) {
    std::size_t filled = window;
    // Reads until the buffer is full or the reader reports 0. A reader error ends packing with
    // false.
    while (filled < buffer.size()) {
      const std::optional<std::size_t> n = read(buffer.data() + filled, buffer.size() - filled);
      if (!n) return false;
      if (*n == 0) break;
      filled += *n;
    }
    // No new bytes after the window means there is nothing left to code.
    if (filled == window) break;
    const std::string_view data(buffer.data(), filled);
    Encode(Parse(data, window, options), w);
    // The bytes completed so far go out after each segment.
    if (!write(w.TakeBytes())) return false;
    if (filled < buffer.size()) break;  // the input ended
    // Only a full buffer reaches this point, so the last kWindow bytes become the next window.
    window = std::min(kWindow, filled);
    std::copy(buffer.end() - static_cast<std::ptrdiff_t>(window), buffer.end(), buffer.begin());
  }
  // The last partial byte, if any, goes out padded.
  const std::string last = w.Finish();
  return last.empty() || write(last);
}

}  // namespace velmora
