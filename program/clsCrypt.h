#pragma once
// The scrambling of the PIN in the settings file. Each number is written as
// pairs of hexadecimal digits: a key digit ("0"-"E", drawn at random for every
// save) and the number's decimal digit XOR that key digit. The key travels
// inside the text, so the text only keeps the PIN from being read at a
// glance; it is no protection against someone who has the file.
//
//   EncryptNumber(1234, "0123") == "01132137"   (0 1^0, 1 2^1, 2 3^2, 3 4^3)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class clsCrypt {
 public:
  // The number of digits scrambled (4 for a PIN).
  int SourceLength() const { return sourceLength_; }
  void SetSourceLength(int n) { sourceLength_ = n; }
  // Key length; never below SourceLength when a key is made.
  int Strength() const { return strength_; }
  void SetStrength(int n) { strength_ = n; }
  // The key digits of the last DecryptNumber.
  const std::string& CryptKey() const { return cryptKey_; }

  // Strength random hexadecimal digits "0"-"E".
  std::string MakeKey();

  // The scrambled text of a number from 0 to 9999: empty for 0, otherwise
  // 2 x SourceLength characters (the rightmost SourceLength digits of the
  // zero-padded number). An empty key makes a new random one. Refused
  // (nullopt) for a number outside 0-9999, a key shorter than SourceLength or
  // not hexadecimal, or a SourceLength below 1.
  std::optional<std::string> EncryptNumber(std::int64_t number, std::string_view key = {});

  // The number in a scrambled text; 0 when the text is empty or does not
  // decode to decimal digits that fit 32 bits. Sets SourceLength to half the
  // text's length and CryptKey to its key digits.
  std::int32_t DecryptNumber(std::string_view text);

 private:
  int sourceLength_ = 4;
  int strength_ = 4;
  std::string cryptKey_;
};

}  // namespace velmora
