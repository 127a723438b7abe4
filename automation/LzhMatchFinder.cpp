/*
 * Finds LZSS matches with hash chains. Each inserted position goes to the front of the chain for
 * the hash of its next three bytes, so a walk meets candidates nearest first. WalkChain reports
 * each candidate longer than all before it: Find keeps the last one, FindAll keeps them all. Both
 * insert the position only after searching, so it never matches itself.
 */
#include "automation/LzhMatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora {
namespace {

// 2^15 chain heads; -1 marks an empty chain, in prev_ too.
constexpr int kHashBits = 15;
constexpr std::size_t kGoodLength = 32;

std::size_t CommonLength(const unsigned char* a, const unsigned char* b, std::size_t maxLen) {
  std::size_t len = 0;
  while (len + 8 <= maxLen) {
    std::uint64_t x, y;
    std::memcpy(&x, a + len, 8);
    std::memcpy(&y, b + len, 8);
    if (x != y) {
      // On a little-endian machine the first differing byte holds the lowest set bit. If bytes
      // 0..2 are equal and byte 3 is not, there are 24 to 31 trailing zeros, and 24 / 8 = 3.
      const int bits = std::endian::native == std::endian::little ? std::countr_zero(x ^ y) : std::countl_zero(x ^ y);
      return len + static_cast<std::size_t>(bits / 8);
    }
    len += 8;
  }
  while (len < maxLen && a[len] == b[len]) ++len;
  return len;
}

}  // namespace

LzhMatchFinder::LzhMatchFinder(std::string_view data, int maxChain)
    : data_(data), maxChain_(maxChain), head_(std::size_t{1} << kHashBits, -1), prev_(data.size(), -1) {}

std::uint32_t LzhMatchFinder::HashAt(std::size_t pos) const {
  const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + pos);
  std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

void LzhMatchFinder::Insert(std::size_t pos) {
  // With fewer than three bytes left nothing can be hashed, so such positions stay out of the
  // chains.
  if (pos + kMinMatch > data_.size()) return;
  std::uint32_t h = HashAt(pos);
  prev_[pos] = head_[h];
  head_[h] = static_cast<std::int32_t>(pos);
}

template <typename Visit>
void LzhMatchFinder::WalkChain(std::size_t pos, Visit visit) {
  if (pos + kMinMatch > data_.size()) return;
  const std::size_t maxLen = std::min<std::size_t>(kMaxMatch, data_.size() - pos);
  const unsigned char* cur = reinterpret_cast<const unsigned char*>(data_.data() + pos);
  std::size_t best = kMinMatch - 1;
  int chain = maxChain_;
  for (std::int32_t cand = head_[HashAt(pos)]; cand >= 0 && chain-- > 0; cand = prev_[static_cast<std::size_t>(cand)]) {
    const std::size_t distance = pos - static_cast<std::size_t>(cand);
    // Chains run newest first, so every later candidate is farther away too.
    if (distance > static_cast<std::size_t>(kWindow)) break;
    const unsigned char* old = cur - distance;
    // A match longer than best must agree at index best. Checking that byte and the first two
    // rejects most candidates and hash collisions before a full compare.
    if (old[best] != cur[best] || old[0] != cur[0] || old[1] != cur[1]) continue;
    const std::size_t len = CommonLength(old, cur, maxLen);
    if (len > best) {
      best = len;
      visit(static_cast<int>(len), static_cast<int>(distance));
      if (len == maxLen) break;
      // Past a good length, longer ones are seldom worth a long search.
      if (len >= kGoodLength) chain = std::min(chain, maxChain_ / 4);
    }
  }
}

LzhMatchFinder::Match LzhMatchFinder::Find(std::size_t pos) {
  Match m;
  WalkChain(pos, [&](int len, int distance) { m = {len, distance}; });
  Insert(pos);
  return m;
}

std::size_t LzhMatchFinder::FindAll(std::size_t pos, std::vector<Match>& out) {
  out.clear();
  WalkChain(pos, [&](int len, int distance) { out.push_back({len, distance}); });
  Insert(pos);
  return out.size();
}

}  // namespace velmora
