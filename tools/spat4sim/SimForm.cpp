/*
 * Splits URL-encoded text at "&" and then at the first "=" into fields kept in the order sent,
 * still encoded. Has, RawValue and Value scan the fields in that order and use the first one with
 * the name. Only Value decodes, through Decode.
 */
#include "tools/spat4sim/SimForm.h"

namespace velmora::spat4sim {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

SimForm SimForm::Parse(std::string_view encoded) {
  SimForm form;
  // Without this early return, the loop would store one field with an empty name for empty input.
  if (encoded.empty()) return form;
  std::size_t start = 0;
  // The loop uses "<=" so that a trailing "&" yields a last, empty piece: "a=1&" gives the fields
  // "a" and a field with an empty name.
  while (start <= encoded.size()) {
    std::size_t amp = encoded.find('&', start);
    std::string_view piece = encoded.substr(start, amp == std::string_view::npos ? encoded.npos : amp - start);
    std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
      // A piece like "flag" becomes the name "flag" with an empty value.
      form.fields_.push_back({std::string(piece), {}});
    } else {
      form.fields_.push_back({std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1))});
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return form;
}

bool SimForm::Has(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return true;
  }
  return false;
}

std::string SimForm::RawValue(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return f.value;
  }
  return {};
}

std::string SimForm::Value(std::string_view name) const { return Decode(RawValue(name)); }

std::string SimForm::Decode(std::string_view encoded) {
  std::string out;
  out.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < encoded.size() && HexDigit(encoded[i + 1]) >= 0 && HexDigit(encoded[i + 2]) >= 0) {
      // For example, "%83" gives 8*16+3 = 131, the byte 0x83.
      out += static_cast<char>(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace velmora::spat4sim
