#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "automation/Lh5Decoder.h"
#include "automation/Lh5Encoder.h"
#include "automation/LzhCrc16.h"
#include "automation/LzhHuffman.h"

namespace velmora {
namespace {

std::string RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Text with the repetition of a page: rows that differ in a few digits.
std::string TableText(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += "<tr><td class=\"kumi\">" + std::to_string(rng() % 16 + 1) + "-" + std::to_string(rng() % 16 + 1) +
         "</td><td class=\"odds\">" + std::to_string(rng() % 9000) + "." + std::to_string(rng() % 10) +
         "</td></tr>\r\n";
  }
  s.resize(n);
  return s;
}

std::string RoundTrip(const std::string& data, const Lh5Encoder::Options& options) {
  const std::string packed = Lh5Encoder::Compress(data, options);
  std::string out, error;
  EXPECT_TRUE(Lh5Decoder::Decompress(packed, data.size(), 13, out, &error)) << error;
  return out;
}

TEST(LzhCrc16, MatchesTheArcCheckValue) {
  EXPECT_EQ(LzhCrc16("123456789"), 0xBB3D);
  EXPECT_EQ(LzhCrc16(""), 0);
  // Continuing over pieces equals one pass over the whole.
  EXPECT_EQ(LzhCrc16("6789", LzhCrc16("12345")), 0xBB3D);
}

TEST(LzhHuffman, LongCodesAreLimitedAndStayComplete) {
  // Fibonacci frequencies make a tree 30 levels deep.
  std::vector<std::uint32_t> freq(30);
  freq[0] = freq[1] = 1;
  for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
  const std::vector<std::uint8_t> len = LzhHuffman::Lengths(freq);
  std::uint64_t kraft = 0;
  for (std::size_t i = 0; i < len.size(); ++i) {
    ASSERT_GE(len[i], 1);
    ASSERT_LE(len[i], 16);
    kraft += std::uint64_t{1} << (16 - len[i]);
    if (i > 0) {
      EXPECT_LE(len[i], len[i - 1]) << "a more frequent symbol got a longer code";
    }
  }
  EXPECT_EQ(kraft, std::uint64_t{1} << 16);
  // Canonical: codes of one length count up in symbol order.
  const std::vector<std::uint16_t> codes = LzhHuffman::Codes({2, 1, 3, 3});
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0b10, 0b0, 0b110, 0b111}));
}

TEST(Lh5Codec, RoundTripsAllKindsOfData) {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
  // The same 300 bytes exactly 8192 and 8193 bytes apart: the farthest
  // reachable match and one just out of reach.
  std::string farRepeat =
      RandomBytes(300, 7) + RandomBytes(7892, 8) + RandomBytes(300, 7) + "x" + RandomBytes(300, 7).substr(1);
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"one byte", "a"},
      {"two equal bytes (a block of one literal symbol)", "aa"},
      {"a long run", std::string(100000, 'z')},
      {"every byte value", allBytes + allBytes + allBytes},
      {"random, several blocks of codes", RandomBytes(200000, 1)},
      {"page-like text", TableText(300000, 2)},
      {"repeats at the window's edge", farRepeat},
      {"short text", "大井05R 出馬表\r\n"},
  };
  for (bool optimal : {true, false}) {
    Lh5Encoder::Options options;
    options.optimalParse = optimal;
    for (const auto& c : cases) {
      EXPECT_EQ(RoundTrip(c.data, options), c.data) << c.what << (optimal ? " (optimal)" : " (lazy)");
    }
  }
}

TEST(Lh5Codec, PacksPagesWellAndRandomDataNotAtAll) {
  const std::string text = TableText(100000, 3);
  EXPECT_LT(Lh5Encoder::Compress(text).size(), text.size() / 4);
  const std::string noise = RandomBytes(100000, 4);
  EXPECT_GT(Lh5Encoder::Compress(noise).size(), noise.size());  // the caller stores such data as -lh0-
}

TEST(Lh5Decoder, RefusesDamagedStreamsWithoutReadingPastThem) {
  const std::string data = TableText(20000, 5);
  const std::string packed = Lh5Encoder::Compress(data);
  std::string out, error;
  // Every cut short stream fails (the last byte may hold only padding).
  for (std::size_t cut = 0; cut + 1 < packed.size(); cut += 1 + cut / 16) {
    EXPECT_FALSE(Lh5Decoder::Decompress(packed.substr(0, cut), data.size(), 13, out, &error)) << cut;
  }
  // A stated size beyond the data fails; flipped bits fail or give other
  // bytes, but never crash (the sanitizer builds check the reads).
  EXPECT_FALSE(Lh5Decoder::Decompress(packed, data.size() + 1000, 13, out, &error));
  std::mt19937 rng(6);
  for (int round = 0; round < 2000; ++round) {
    std::string bad = packed;
    for (int k = 0; k < 1 + round % 4; ++k) bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
    if (Lh5Decoder::Decompress(bad, data.size(), 13, out, &error)) {
      EXPECT_EQ(out.size(), data.size());
    }
  }
  for (int round = 0; round < 500; ++round) {
    Lh5Decoder::Decompress(RandomBytes(1 + round, static_cast<std::uint32_t>(round)), 5000, 13, out, &error);
  }
  EXPECT_EQ(Lh5Decoder::WindowBits("-lh5-"), 13);
  EXPECT_EQ(Lh5Decoder::WindowBits("-lh1-"), 0);
}

}  // namespace
}  // namespace velmora
