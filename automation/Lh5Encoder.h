#pragma once
// The -lh5- compressor. The method is LZSS over an 8 KiB window followed by
// static Huffman coding in blocks:
//
//   block   = count:16  t-tree  c-tree  p-tree  count codes
//   c code  = 0..255 a literal byte, 256..509 a match of length code-253
//   p code  = for a match at distance d: k = bit length of d-1, then the low
//             k-1 bits of d-1 as they are (k = 0..13)
//   trees   = code lengths; the c lengths are themselves coded with the
//             t tree (run lengths of zeros get codes 0..2)
//
// Bits go most significant first. The stream ends padded to a whole byte;
// readers stop after the member's original size.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class Lh5Encoder {
 public:
  struct Options {
    // Hash-chain candidates looked at per position.
    int maxChain = 16;
    // Choose matches by their coded cost (slower) instead of lazily.
    bool optimalParse = true;
    // A match this long is taken without weighing the ones inside it.
    int niceLength = 64;
    // Rounds of pricing the matches with the statistics of the last round.
    int passes = 3;
  };

  static std::string Compress(std::string_view data);
  static std::string Compress(std::string_view data, const Options& options);

  // Input is packed a segment at a time: matches reach back into the
  // segment before (the 8 KiB window) but never past the segment's end, and
  // each segment's codes go out as soon as they are made, so the memory
  // used stays bounded (a few dozen MB at most) whatever the input's size.
  // Input of one segment or less packs as one piece.
  static constexpr std::size_t kSegment = 256u << 10;
  // Fills `buffer` with up to `count` bytes: how many (0 at the end), or
  // nothing on an error.
  using Reader = std::function<std::optional<std::size_t>(char* buffer, std::size_t count)>;
  // Takes packed bytes; false stops the packing.
  using Writer = std::function<bool(std::string_view bytes)>;
  // False when read or write failed.
  static bool CompressStream(const Reader& read, const Writer& write);
  static bool CompressStream(const Reader& read, const Writer& write, const Options& options);
};

}  // namespace velmora
