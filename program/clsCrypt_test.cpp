/*
 * Checks the scrambled text against fixed keys and round trips through random keys. It also covers
 * the inputs EncryptNumber refuses and how DecryptNumber reads texts that are short, odd in length
 * or not made of digits.
 */
#include "program/clsCrypt.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

TEST(clsCrypt, KnownTextAndRoundTrip) {
  clsCrypt crypt;
  EXPECT_EQ(crypt.EncryptNumber(1234, "0123"), "01132137");
  EXPECT_EQ(crypt.EncryptNumber(7, "EEEE"), "EEEEEEE9");  // padded to 0007
  EXPECT_EQ(crypt.EncryptNumber(0), "");
  for (std::int64_t pin : {1, 7, 42, 999, 1000, 1234, 9999}) {
    clsCrypt writer;
    // No key is given, so each writer draws a new random key.
    std::optional<std::string> text = writer.EncryptNumber(pin);
    ASSERT_TRUE(text) << pin;
    ASSERT_EQ(text->size(), 8u);
    clsCrypt reader;
    EXPECT_EQ(reader.DecryptNumber(*text), pin) << *text;
    EXPECT_EQ(reader.SourceLength(), 4);
    // The key digits are the characters at the even positions of the text.
    EXPECT_EQ(reader.CryptKey(), std::string({(*text)[0], (*text)[2], (*text)[4], (*text)[6]}));
    // MakeKey draws only 0-E, so no key digit may be F.
    for (char k : reader.CryptKey()) EXPECT_NE(std::string("0123456789ABCDE").find(k), std::string::npos);
  }
}

TEST(clsCrypt, EverySaveDrawsANewKey) {
  std::set<std::string> texts;
  for (int i = 0; i < 5; ++i) texts.insert(*clsCrypt().EncryptNumber(4321));
  // Five saves with the same random key would fail this; the distinct texts must still all read
  // back as the same PIN.
  EXPECT_GT(texts.size(), 1u);
  for (const std::string& t : texts) EXPECT_EQ(clsCrypt().DecryptNumber(t), 4321);
}

TEST(clsCrypt, OnlyNumbersFrom0To9999AndUsableKeys) {
  clsCrypt crypt;
  // Negative numbers and numbers past 9999 are all refused, including one beyond 32 bits.
  for (std::int64_t bad : {-1LL, -1234LL, 10000LL, 123456LL, 4294967296LL}) {
    EXPECT_FALSE(crypt.EncryptNumber(bad)) << bad;
  }
  EXPECT_FALSE(crypt.EncryptNumber(1234, "012"));   // shorter than SourceLength
  EXPECT_FALSE(crypt.EncryptNumber(1234, "01G3"));  // not hexadecimal
  // Extra key digits are ignored; only the first four take part.
  EXPECT_EQ(crypt.EncryptNumber(1234, "0123456"), "01132137");
}

TEST(clsCrypt, KeepsTheLastSourceLengthDigits) {
  clsCrypt crypt;
  crypt.SetSourceLength(2);
  // With length 2, 1234 keeps only 34. Key digit 0 leaves each digit as it is, giving the pairs
  // "03" and "04".
  std::optional<std::string> text = crypt.EncryptNumber(1234, "00");
  EXPECT_EQ(text, "0304");
  // A fresh reader takes its length from the text: four characters give two digits.
  EXPECT_EQ(clsCrypt().DecryptNumber(*text), 34);
  crypt.SetSourceLength(0);
  EXPECT_FALSE(crypt.EncryptNumber(1234, "00"));
}

TEST(clsCrypt, MakeKeyIsAtLeastSourceLengthLong) {
  clsCrypt crypt;
  crypt.SetStrength(2);
  crypt.SetSourceLength(6);
  // MakeKey raises Strength to SourceLength and leaves it raised.
  EXPECT_EQ(crypt.MakeKey().size(), 6u);
  EXPECT_EQ(crypt.Strength(), 6);
}

TEST(clsCrypt, UnreadableTextsGiveZero) {
  struct Case {
    const char* text;
    std::int32_t want;
  };
  // "0113213" holds three whole pairs, 01 13 21, which decode to 1, 2 and 3.
  // "0102030405060708090000" decodes to 11 digits, 12345678900, which is past the 32-bit limit.
  const Case cases[] = {
      {"", 0},
      {"0", 0},                       // no whole pair
      {"0113213", 123},               // an odd last character is left out
      {"ZZ", 0},                      // not hexadecimal: 0 XOR 0
      {"Z1Z2", 12},                   // non-hex key digits count as 0
      {"0F", 0},                      // 15 is not a digit
      {"0a1b", 0},                    // 10, 10
      {"0102030405060708090000", 0},  // does not fit 32 bits
      {"010203040506070809", 123456789},
  };
  for (const Case& c : cases) {
    clsCrypt crypt;
    EXPECT_EQ(crypt.DecryptNumber(c.text), c.want) << c.text;
    // SourceLength follows the text's length even when the result is 0.
    EXPECT_EQ(crypt.SourceLength(), static_cast<int>(std::string_view(c.text).size() / 2));
  }
}

}  // namespace
}  // namespace velmora
