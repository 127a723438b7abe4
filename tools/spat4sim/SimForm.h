#pragma once
// A URL-encoded form or query ("a=1&b=2") as the site receives it: the
// fields in the order sent, names and values still encoded, so that a check
// can compare them byte for byte with what the program must send.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::spat4sim {

struct SimFormField {
  std::string name;   // as sent
  std::string value;  // as sent (still percent-encoded)
};

class SimForm {
 public:
  SimForm() = default;
  // Splits at "&", then each piece at its first "=" (a piece without "="
  // is a name with an empty value). An empty text gives no fields.
  static SimForm Parse(std::string_view encoded);

  const std::vector<SimFormField>& Fields() const { return fields_; }
  bool Has(std::string_view name) const;
  // The first field of that name, decoded; empty when absent.
  std::string Value(std::string_view name) const;
  std::string RawValue(std::string_view name) const;

  // "%83%8D" -> bytes, "+" -> space; a broken escape is kept as it is.
  static std::string Decode(std::string_view encoded);

 private:
  std::vector<SimFormField> fields_;
};

}  // namespace velmora::spat4sim
