#pragma once
// Bits into bytes, most significant bit first, as the LHA Huffman coders
// pack them.

#include <cstdint>
#include <string>
#include <utility>

namespace velmora {

class LzhBitWriter {
 public:
  // Appends the low `count` bits of `value` (count 0..24).
  void Put(int count, std::uint32_t value) {
    if (count == 0) return;
    acc_ = (acc_ << count) | (value & ((1u << count) - 1));
    pending_ += count;
    while (pending_ >= 8) {
      pending_ -= 8;
      out_.push_back(static_cast<char>((acc_ >> pending_) & 0xFF));
    }
    acc_ &= (1u << pending_) - 1;
  }

  // Pads the last byte with zero bits and hands the bytes over.
  std::string Finish() {
    if (pending_ > 0) Put(8 - pending_, 0);
    return std::move(out_);
  }

  // The whole bytes written so far, handed over; the bits of a byte not yet
  // full stay. (BitCount counts only what was not handed over.)
  std::string TakeBytes() { return std::exchange(out_, std::string()); }

  // Bits written so far.
  std::uint64_t BitCount() const { return out_.size() * 8u + static_cast<unsigned>(pending_); }

 private:
  std::string out_;
  std::uint32_t acc_ = 0;
  int pending_ = 0;
};

}  // namespace velmora
