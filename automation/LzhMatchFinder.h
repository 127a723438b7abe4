#pragma once
// Longest-match search for the LZSS stage of -lh5-: hash chains over the
// whole input, matches of 3..256 bytes at most 8 KiB back.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

class LzhMatchFinder {
 public:
  static constexpr int kMinMatch = 3;
  static constexpr int kMaxMatch = 256;
  static constexpr int kWindow = 8192;

  struct Match {
    int length = 0;
    int distance = 0;
  };

  // `maxChain` bounds the candidates looked at per position.
  LzhMatchFinder(std::string_view data, int maxChain);

  // Positions must be visited in order, each once: Insert makes a position
  // findable; the Find calls insert it too.
  void Insert(std::size_t pos);
  // The longest match at pos (length 0 when there is none), nearest first
  // among equally long ones.
  Match Find(std::size_t pos);
  // Every match at pos that is longer than the nearer ones, by increasing
  // length and distance; returns how many were stored in `out`.
  std::size_t FindAll(std::size_t pos, std::vector<Match>& out);

 private:
  template <typename Visit>
  void WalkChain(std::size_t pos, Visit visit);
  std::uint32_t HashAt(std::size_t pos) const;

  std::string_view data_;
  int maxChain_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
};

}  // namespace velmora
