/*
 * Splits code page 932 bytes into lines and classifies each one as blank, comment, section or key,
 * keeping trimmed views into the bytes, so the bytes must outlive the lines. FindValue finds the
 * first section of a name with FindSections, then the first key in it with FindKey, comparing
 * names without regard to case. CleanValue and LeadingInteger then shape the raw value the way the
 * platform's INI reader returns it.
 */
#include "core/IniLines.h"

#include <algorithm>
#include <limits>

#include "core/Text.h"
#include "core/clsIniFile.h"

namespace velmora::ini {
namespace {

// No newline is needed here because ParseIni has already split the lines.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// A code page 932 lead byte: the next byte belongs to the same character
// (and may look like "[" or "]").
bool IsLeadByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Steps one whole character at a time, so a "]" that is the second byte of a double-byte character
// is never taken as the end of the header.
std::size_t FindCloseBracket(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == ']') return i;
  }
  return npos;
}

// A line that fits no rule keeps kind Other, such as "=x" (empty key name) or text without "=".
void Classify(std::string_view content, IniLine& line) {
  std::string_view s = TrimSpace(content);
  if (s.empty()) {
    line.kind = LineKind::Blank;
  } else if (s.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (std::size_t close = s.front() == '[' ? FindCloseBracket(s.substr(1)) : npos; close != npos) {
    line.kind = LineKind::Section;
    // close counts from after "[", so the name lies between the brackets and any text after "]" is
    // ignored: "[ Main ]x" gives "Main".
    line.name = TrimSpace(s.substr(1, close));
  } else if (std::size_t eq = s.find('='); eq != npos && eq > 0) {
    // "=" (0x3D) is never the second byte of a double-byte character.
    line.kind = LineKind::Key;
    line.name = TrimSpace(s.substr(0, eq));
    line.value = TrimSpace(s.substr(eq + 1));
  }
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A lead byte in the last position counts as 1, so a walk never steps past the end.
std::size_t CharLength(std::string_view s, std::size_t i) { return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1; }

std::vector<IniLine> ParseIni(std::string_view bytes) {
  std::vector<IniLine> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    IniLine line;
    line.begin = pos;
    std::size_t brk = bytes.find_first_of("\r\n", pos);
    line.end = brk == npos ? bytes.size() : brk;
    line.next = line.end;
    // CR LF is one break of two bytes: "a\r\nb" gives a line ending at 1 with the next one
    // starting at 3, while "\n\r" is two breaks.
    if (brk != npos) line.next += bytes.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
    Classify(bytes.substr(line.begin, line.end - line.begin), line);
    lines.push_back(line);
    // A break at the very end adds no empty last line, because the loop stops once pos reaches the
    // size.
    pos = line.next;
  }
  return lines;
}

// name_ is set before ascii_ reads it, as the members are declared in that order.
NameMatcher::NameMatcher(std::string_view utf8) : name_(TrimSpace(utf8)), ascii_(IsAscii(name_)) {
  folded_ = text::ToUpper(name_);
}

bool NameMatcher::Matches(std::string_view cp932) const {
  // ASCII file names are folded byte by byte without decoding; an ASCII file name never matches a
  // non-ASCII requested name, or the reverse.
  if (IsAscii(cp932)) {
    return ascii_ && cp932.size() == name_.size() &&
           std::equal(cp932.begin(), cp932.end(), name_.begin(),
                      [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
  }
  return !ascii_ && text::ToUpper(text::DecodeCp932(cp932)) == folded_;
}

std::vector<SectionBody> FindSections(const std::vector<IniLine>& lines, const NameMatcher& name) {
  std::vector<SectionBody> found;
  std::optional<SectionBody> current;
  if (name.Empty()) current = SectionBody{npos, 0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section) continue;
    if (current) {
      // A body ends at the next section line, whatever its name.
      current->last = i;
      found.push_back(*current);
      current.reset();
    }
    // Each repeated section of the name yields a body of its own.
    if (name.Matches(lines[i].name)) current = SectionBody{i, i + 1, 0};
  }
  if (current) {
    current->last = lines.size();
    found.push_back(*current);
  }
  return found;
}

std::size_t FindKey(const std::vector<IniLine>& lines, const SectionBody& body, const NameMatcher& key) {
  for (std::size_t i = body.first; i < body.last; ++i) {
    if (lines[i].kind == LineKind::Key && key.Matches(lines[i].name)) return i;
  }
  return npos;
}

std::optional<std::string_view> FindValue(const std::vector<IniLine>& lines, std::string_view section,
                                          std::string_view key) {
  NameMatcher keyName(key);
  if (keyName.Empty()) return std::nullopt;
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section));
  if (bodies.empty()) return std::nullopt;
  // Only the first section of the name is searched, even when a later one of the same name holds
  // the key.
  std::size_t i = FindKey(lines, bodies.front(), keyName);
  if (i == npos) return std::nullopt;
  return lines[i].value;
}

std::string_view CleanValue(std::string_view v) {
  v = v.substr(0, v.find('\0'));
  // Only a matching pair of quotes is removed; a lone quote, or a value opened and closed by
  // different quotes, is kept as it is.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.size() > clsIniFile::kMaxValueBytes) {
    std::size_t cut = 0;
    // Cuts at a character boundary, so a double-byte character that would cross the limit is left
    // out whole instead of being split.
    while (cut < v.size()) {
      std::size_t n = CharLength(v, cut);
      if (cut + n > clsIniFile::kMaxValueBytes) break;
      cut += n;
    }
    v = v.substr(0, cut);
  }
  return v;
}

std::optional<std::int32_t> LeadingInteger(std::string_view v) {
  // An empty value gives nullopt, but blanks or other text without digits give 0.
  if (v.empty()) return std::nullopt;
  std::size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  std::int64_t n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    // Saturating at 2^32 keeps a long run of digits from overflowing 64 bits.
    n = std::min<std::int64_t>(n * 10 + (v[i] - '0'), std::int64_t{1} << 32);
  }
  if (negative) n = -n;
  // "-99999999999" saturates to -2^32 and then clamps to the 32-bit minimum.
  n = std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(n);
}

}  // namespace velmora::ini
