/*
 * Builds length-limited Huffman code lengths and canonical codes. Lengths takes the leaf depths of
 * an unlimited tree from LeafDepths, clamps them to maxBits, repairs the counts per length and
 * gives the shortest lengths to the most frequent symbols. Codes turns any such lengths into
 * canonical codes.
 */
#include "automation/LzhHuffman.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace velmora {
namespace {

// Depth of every leaf of a Huffman tree over `sortedFreq` (ascending),
// built with the two-queue method.
std::vector<int> LeafDepths(const std::vector<std::uint32_t>& sortedFreq) {
  const std::size_t n = sortedFreq.size();
  std::vector<std::uint64_t> weight(2 * n - 1);
  std::vector<std::size_t> parent(2 * n - 1, 0);
  for (std::size_t i = 0; i < n; ++i) weight[i] = sortedFreq[i];
  std::size_t leaf = 0, inner = n, next = n;
  auto takeSmallest = [&]() {
    // Leaves and merged nodes each come out in ascending weight, so the smaller of the two queue
    // heads is the smallest node; ties go to the leaf.
    if (leaf < n && (inner >= next || weight[leaf] <= weight[inner])) return leaf++;
    return inner++;
  };
  while (next < 2 * n - 1) {
    std::size_t a = takeSmallest();
    std::size_t b = takeSmallest();
    weight[next] = weight[a] + weight[b];
    parent[a] = parent[b] = next;
    ++next;
  }
  std::vector<int> depth(2 * n - 1, 0);
  // A parent's index is always above its children's, so walking down from the root sets each
  // parent's depth before its children's.
  for (std::size_t i = 2 * n - 1; i-- > 0;) {
    if (i != 2 * n - 2) depth[i] = depth[parent[i]] + 1;
  }
  depth.resize(n);
  return depth;
}

}  // namespace

std::vector<std::uint8_t> LzhHuffman::Lengths(const std::vector<std::uint32_t>& freq, int maxBits) {
  std::vector<std::uint8_t> lengths(freq.size(), 0);
  std::vector<std::size_t> used;
  for (std::size_t i = 0; i < freq.size(); ++i) {
    if (freq[i] > 0) used.push_back(i);
  }
  if (used.size() < 2) return lengths;
  std::stable_sort(used.begin(), used.end(), [&](std::size_t a, std::size_t b) { return freq[a] < freq[b]; });
  std::vector<std::uint32_t> sorted(used.size());
  for (std::size_t i = 0; i < used.size(); ++i) sorted[i] = freq[used[i]];

  // Count the leaves per length, clamp the long ones, then give back code
  // space one step at a time until the code is complete again.
  std::array<std::uint64_t, 64> count{};
  for (int d : LeafDepths(sorted)) ++count[static_cast<std::size_t>(std::min(d, maxBits))];
  std::uint64_t kraft = 0;
  for (int len = 1; len <= maxBits; ++len) kraft += count[len] << (maxBits - len);
  // Clamping only raises the Kraft sum, and a complete code needs exactly 2^maxBits. Each pass
  // drops one leaf at maxBits and splits a shorter leaf into two one level deeper, which lowers
  // the sum by 1. Depths 1,2,3,3 with maxBits 2 give counts 1,3 and sum 5; one pass gives 0,4 and
  // sum 4.
  while (kraft > (std::uint64_t{1} << maxBits)) {
    --count[maxBits];
    for (int len = maxBits - 1; len > 0; --len) {
      if (count[len] != 0) {
        --count[len];
        count[len + 1] += 2;
        break;
      }
    }
    --kraft;
  }
  // The most frequent symbols get the shortest codes.
  std::size_t k = used.size();
  for (int len = 1; len <= maxBits; ++len) {
    for (std::uint64_t c = 0; c < count[len]; ++c) lengths[used[--k]] = static_cast<std::uint8_t>(len);
  }
  return lengths;
}

std::vector<std::uint16_t> LzhHuffman::Codes(const std::vector<std::uint8_t>& lengths) {
  std::array<unsigned, kMaxBits + 2> count{};
  for (std::uint8_t len : lengths) ++count[len];
  count[0] = 0;
  std::array<unsigned, kMaxBits + 2> next{};
  // next[len] is the first code of that length. Lengths 2,1,3,3 give the codes 10, 0, 110, 111.
  // count[0] is cleared above so that unused symbols shift nothing.
  for (int len = 1; len <= kMaxBits; ++len) next[len + 1] = (next[len] + count[len]) << 1;
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] != 0) codes[i] = static_cast<std::uint16_t>(next[lengths[i]]++);
  }
  return codes;
}

}  // namespace velmora
