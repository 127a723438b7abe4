/*
 * Turns a PIN of up to four decimal digits into pairs of hexadecimal characters and back. Each
 * pair is a key digit followed by the decimal digit XOR that key digit. EncryptNumber takes its
 * key from MakeKey when none is given. DecryptNumber needs no key: it reads the key from the text
 * and keeps it in cryptKey_.
 */
#include "program/clsCrypt.h"

#include <algorithm>
#include <limits>
#include <random>

namespace velmora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::int64_t kLargestNumber = 9999;

// Value of a hexadecimal digit, -1 for anything else.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string clsCrypt::MakeKey() {
  // Raises strength_ for good, so a key made here always covers every digit to be scrambled.
  if (strength_ < sourceLength_) strength_ = sourceLength_;
  std::random_device source;
  // Draws 0-14 only, so a made key never holds the digit F.
  std::uniform_int_distribution<int> digit(0, 14);
  std::string key;
  for (int i = 0; i < strength_; ++i) key += kHexDigits[digit(source)];
  return key;
}

std::optional<std::string> clsCrypt::EncryptNumber(std::int64_t number, std::string_view key) {
  if (number < 0 || number > kLargestNumber || sourceLength_ < 1) return std::nullopt;
  if (number == 0) return std::string();
  const auto length = static_cast<std::size_t>(sourceLength_);
  std::string digits = std::string(length, '0') + std::to_string(number);
  // Keeps the rightmost sourceLength_ digits. For 7 with length 4, "00007" becomes "0007"; for
  // 1234 with length 2, "001234" becomes "34".
  digits = digits.substr(digits.size() - length);
  std::string useKey = key.empty() ? MakeKey() : std::string(key);
  // A longer key is accepted; only its first length digits are used.
  if (useKey.size() < length) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    int k = HexValue(useKey[i]);
    if (k < 0) return std::nullopt;
    out += kHexDigits[k];
    // With key digit E (14) and decimal digit 7, 7 XOR 14 = 9, so the pair is "E9".
    out += kHexDigits[(digits[i] - '0') ^ k];
  }
  return out;
}

std::int32_t clsCrypt::DecryptNumber(std::string_view text) {
  sourceLength_ = static_cast<int>(text.size() / 2);
  cryptKey_.clear();
  std::int64_t value = 0;
  bool readable = sourceLength_ > 0;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    cryptKey_ += text[i];
    // A character that is not hexadecimal counts as 0.
    int k = std::max(HexValue(text[i]), 0);
    int c = std::max(HexValue(text[i + 1]), 0);
    int digit = k ^ c;
    if (digit > 9) readable = false;
    if (readable) value = value * 10 + digit;
    if (value > std::numeric_limits<std::int32_t>::max()) readable = false;
  }
  return readable ? static_cast<std::int32_t>(value) : 0;
}

}  // namespace velmora
