/*
 * Decodes LHA static-Huffman streams block by block. BitReader hands out bits most significant
 * first and flags reads past the end instead of failing, so callers check Overrun after a batch of
 * reads. Each block starts with a 16-bit symbol count and three code tables: the T tree coding the
 * C lengths, the C tree of literals and match lengths, and the P tree of distance classes.
 * Decompress decodes that many symbols before reading the next block, until the stated size is
 * reached.
 */
#include "automation/Lh5Decoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {
namespace {

constexpr int kNC = 510;
constexpr int kNT = 19;
constexpr int kCBits = 9;
constexpr int kTBits = 5;
constexpr int kMaxBits = 16;

class BitReader {
 public:
  explicit BitReader(std::string_view data) : data_(data) {}

  unsigned Bit() {
    // Past the end a zero bit is returned and overrun_ is set, so decoding goes on without reading
    // outside data_.
    if (pos_ >= data_.size() * 8) {
      overrun_ = true;
      return 0;
    }
    const unsigned byte = static_cast<unsigned char>(data_[pos_ / 8]);
    // Bit 7 of each byte is read first.
    const unsigned bit = (byte >> (7 - pos_ % 8)) & 1u;
    ++pos_;
    return bit;
  }
  unsigned Get(int count) {
    unsigned v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | Bit();
    return v;
  }
  bool Overrun() const { return overrun_; }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool overrun_ = false;
};

// A canonical Huffman code read bit by bit. A tree of one symbol costs no
// bits at all, as the block format writes it.
class Tree {
 public:
  bool SetSingle(unsigned symbol, unsigned alphabet) {
    if (symbol >= alphabet) return false;
    single_ = static_cast<int>(symbol);
    return true;
  }
  // Lengths must form a complete code.
  bool SetLengths(const std::vector<std::uint8_t>& len) {
    single_ = -1;
    count_.fill(0);
    for (std::uint8_t l : len) {
      if (l > kMaxBits) return false;
      ++count_[l];
    }
    // Length 0 marks an unused symbol, which takes no code space.
    count_[0] = 0;
    std::uint32_t space = 1u << kMaxBits;
    std::uint32_t used = 0;
    for (int l = 1; l <= kMaxBits; ++l) used += count_[static_cast<std::size_t>(l)] << (kMaxBits - l);
    // The lengths must fill the 16-bit space exactly; {1,2,2} gives 32768+16384+16384 = 65536,
    // while a lone length-1 code fills only half and is refused, so one-symbol trees come through
    // SetSingle.
    if (used != space) return false;
    std::array<unsigned, kMaxBits + 2> offset{};
    for (int l = 1; l <= kMaxBits; ++l)
      offset[static_cast<std::size_t>(l) + 1] =
          offset[static_cast<std::size_t>(l)] + count_[static_cast<std::size_t>(l)];
    symbols_.assign(len.size(), 0);
    for (std::size_t s = 0; s < len.size(); ++s) {
      // Symbols are stored grouped by length, and in symbol order within each length, matching the
      // order in which canonical codes are assigned.
      if (len[s] != 0) symbols_[offset[len[s]]++] = static_cast<std::uint16_t>(s);
    }
    return true;
  }
  unsigned Decode(BitReader& in) const {
    if (single_ >= 0) return static_cast<unsigned>(single_);
    unsigned code = 0, first = 0, index = 0;
    for (int l = 1; l <= kMaxBits; ++l) {
      code |= in.Bit();
      const unsigned n = count_[static_cast<std::size_t>(l)];
      // code - first is unsigned, so a code below first wraps and fails the test; a code in range
      // indexes this length's group.
      if (code - first < n) return symbols_[index + code - first];
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    return 0;  // not reached: the code is complete
  }

 private:
  int single_ = -1;
  std::array<unsigned, kMaxBits + 1> count_{};
  std::vector<std::uint16_t> symbols_;
};

bool ReadPtTree(BitReader& in, Tree& tree, unsigned alphabet, int bits, unsigned special) {
  const unsigned n = in.Get(bits);
  // A count of zero means one symbol, whose value follows in the same width.
  if (n == 0) return tree.SetSingle(in.Get(bits), alphabet);
  if (n > alphabet) return false;
  std::vector<std::uint8_t> len(alphabet, 0);
  for (unsigned i = 0; i < n;) {
    unsigned k = in.Get(3);
    // A length of 7 or more is 7 plus the number of 1 bits before the next 0.
    if (k == 7) {
      while (in.Bit() == 1) {
        if (++k > kMaxBits || in.Overrun()) return false;
      }
    }
    len[i++] = static_cast<std::uint8_t>(k);
    // For the T tree (special 3), a 2-bit count of further zero lengths follows the third length.
    if (i == special) {
      for (unsigned zeros = in.Get(2); zeros > 0 && i < n; --zeros) len[i++] = 0;
    }
  }
  return tree.SetLengths(len);
}

bool ReadCTree(BitReader& in, const Tree& t, Tree& c) {
  const unsigned n = in.Get(kCBits);
  if (n == 0) return c.SetSingle(in.Get(kCBits), kNC);
  if (n > kNC) return false;
  std::vector<std::uint8_t> len(kNC, 0);
  for (unsigned i = 0; i < n;) {
    const unsigned s = t.Decode(in);
    if (s > 2) {
      len[i++] = static_cast<std::uint8_t>(s - 2);
      continue;
    }
    // T symbols 0, 1 and 2 are runs of unused C symbols: one, 3 to 18 (4 bits + 3), or 20 to 531
    // (9 bits + 20); symbols of 3 and up give a length of s - 2.
    const unsigned zeros = s == 0 ? 1 : s == 1 ? in.Get(4) + 3 : in.Get(kCBits) + 20;
    if (zeros > n - i) return false;
    i += zeros;
  }
  return c.SetLengths(len);
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

int Lh5Decoder::WindowBits(std::string_view method) {
  if (method == "-lh4-") return 12;
  if (method == "-lh5-") return 13;
  if (method == "-lh6-") return 15;
  if (method == "-lh7-") return 16;
  return 0;
}

bool Lh5Decoder::Decompress(std::string_view packed, std::uint64_t originalSize, int windowBits, std::string& out,
                            std::string* error) {
  out.clear();
  if (windowBits < 12 || windowBits > 16) return Fail(error, "unknown window size");
  // The stated size is not trusted for the reservation: a damaged header
  // could ask for gigabytes that the data never fill.
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(originalSize, packed.size() * 8u + 4096u)));
  // For -lh5- this gives 14 distance classes, one more than the 13 window bits.
  const unsigned np = static_cast<unsigned>(windowBits) + 1;
  const int pbits = windowBits <= 13 ? 4 : 5;
  BitReader in(packed);
  Tree t, c, p;
  unsigned left = 0;
  while (out.size() < originalSize) {
    if (left == 0) {
      left = in.Get(16);
      if (left == 0) return Fail(error, "empty block");
      if (!ReadPtTree(in, t, kNT, kTBits, 3) || !ReadCTree(in, t, c) || !ReadPtTree(in, p, np, pbits, 0))
        return Fail(error, "bad code table");
      if (in.Overrun()) return Fail(error, "data end too early");
    }
    --left;
    const unsigned sym = c.Decode(in);
    if (sym < 256) {
      out.push_back(static_cast<char>(sym));
    } else {
      // Symbol 256 is the shortest match, 3 bytes.
      const std::size_t length = sym - 253;
      const unsigned pc = p.Decode(in);
      // Classes 0 and 1 stand for themselves; a class pc of 2 or more reads pc - 1 extra bits
      // added to 2^(pc-1), so pc 3 with extra 2 gives 6, a distance of 7.
      const std::size_t distance = (pc <= 1 ? pc : (1u << (pc - 1)) + in.Get(static_cast<int>(pc) - 1)) + 1;
      if (distance > out.size()) return Fail(error, "match before the start");
      // out.size() is below originalSize here, so the subtraction cannot wrap.
      if (length > originalSize - out.size()) return Fail(error, "data longer than stated");
      const std::size_t from = out.size() - distance;
      // Copied one byte at a time, so a match closer than its length repeats what it has just
      // written: distance 1 with length 5 repeats the last byte five times.
      for (std::size_t k = 0; k < length; ++k) out.push_back(out[from + k]);
    }
    if (in.Overrun()) return Fail(error, "data end too early");
  }
  return true;
}

}  // namespace velmora
