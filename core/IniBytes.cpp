/*
 * Reads an INI file of bounded size and turns its bytes into code page 932. A UTF-16 text with a
 * byte-order mark is decoded to UTF-8 and then encoded, a UTF-8 byte-order mark is removed before
 * encoding, and any other bytes are kept as they are. Trailing 0x1A bytes are removed in every
 * case.
 */
#include "core/IniBytes.h"

#include "core/RegularFile.h"
#include "core/Text.h"

namespace velmora::ini {
namespace {

// A string shorter than the prefix compares unequal, so a tiny file is never taken for one with a
// mark.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// One to four bytes by code-point range; U+3042 (below 0x10000) becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its byte-order mark -> UTF-8; false when cut or broken.
bool Utf16ToUtf8(std::string_view units, bool bigEndian, std::string& out) {
  // An odd byte count cannot hold whole 16-bit units and means the text was cut.
  if (units.size() % 2 != 0) return false;
  auto unit = [&](std::size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(units[i]);
    auto b = static_cast<unsigned char>(units[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  out.clear();
  for (std::size_t i = 0; i < units.size(); i += 2) {
    char32_t c = unit(i);
    // A low surrogate without a high one before it is broken text.
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate as the last unit has no partner to pair with.
      if (i + 2 >= units.size()) return false;
      char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low unit; the loop step then moves past it.
      i += 2;
    }
    AppendUtf8(out, c);
  }
  return true;
}

}  // namespace

bool NormalizeIniBytes(std::string& bytes, std::string& error) {
  const bool le = StartsWith(bytes, "\xFF\xFE");
  const bool be = StartsWith(bytes, "\xFE\xFF");
  if (le || be) {
    std::string utf8;
    // The two mark bytes are dropped before decoding; be selects the byte order of every unit.
    if (!Utf16ToUtf8(std::string_view(bytes).substr(2), be, utf8)) {
      error = "UTF-16 のテキストが途中で切れているか壊れています";
      return false;
    }
    bytes = text::EncodeCp932(utf8);
  } else if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    bytes = text::EncodeCp932(std::string_view(bytes).substr(3));
  }
  while (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  return true;
}

ReadStatus ReadIniBytes(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  const FileReadResult read = ReadBoundedFile(file, bytes, kMaxIniBytes);
  if (read.outcome == ReadOutcome::Missing) return ReadStatus::Missing;
  if (!read.Ok()) {
    error = read.reason;
    return ReadStatus::Unreadable;
  }
  // Broken UTF-16 is reported as Unreadable, with the error text set by NormalizeIniBytes.
  return NormalizeIniBytes(bytes, error) ? ReadStatus::Read : ReadStatus::Unreadable;
}

}  // namespace velmora::ini
