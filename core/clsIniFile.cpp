#include "core/clsIniFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Text.h"

namespace velmora {
namespace {

constexpr std::size_t npos = std::string_view::npos;

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file as positions into its bytes; name and value are the
// trimmed code page 932 texts.
struct IniLine {
  std::size_t begin = 0;
  std::size_t end = 0;   // before the line break
  std::size_t next = 0;  // start of the following line
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

// The lines of one section: its header (npos for the keys before the first
// section) and its body lines [first, last).
struct SectionBody {
  std::size_t header = npos;
  std::size_t first = 0;
  std::size_t last = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A code page 932 lead byte: the next byte belongs to the same character
// (and may look like "[" or "]").
bool IsLeadByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::size_t CharLength(std::string_view s, std::size_t i) { return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1; }

std::size_t FindCloseBracket(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == ']') return i;
  }
  return npos;
}

void Classify(std::string_view content, IniLine& line) {
  std::string_view s = TrimSpace(content);
  if (s.empty()) {
    line.kind = LineKind::Blank;
  } else if (s.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (std::size_t close = s.front() == '[' ? FindCloseBracket(s.substr(1)) : npos; close != npos) {
    line.kind = LineKind::Section;
    line.name = TrimSpace(s.substr(1, close));
  } else if (std::size_t eq = s.find('='); eq != npos && eq > 0) {
    // "=" (0x3D) is never the second byte of a double-byte character.
    line.kind = LineKind::Key;
    line.name = TrimSpace(s.substr(0, eq));
    line.value = TrimSpace(s.substr(eq + 1));
  }
}

std::vector<IniLine> ParseIni(std::string_view bytes) {
  std::vector<IniLine> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    IniLine line;
    line.begin = pos;
    std::size_t lf = bytes.find('\n', pos);
    line.end = lf == npos ? bytes.size() : lf;
    line.next = lf == npos ? bytes.size() : lf + 1;
    if (line.end > line.begin && bytes[line.end - 1] == '\r') --line.end;
    Classify(bytes.substr(line.begin, line.end - line.begin), line);
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares names from the file (code page 932) with a name asked for
// (UTF-8) without regard to letter case.
class NameMatcher {
 public:
  explicit NameMatcher(std::string_view utf8) : name_(TrimSpace(utf8)), ascii_(IsAscii(name_)) {
    folded_ = text::ToUpper(name_);
  }
  bool Matches(std::string_view cp932) const {
    if (IsAscii(cp932)) {
      return ascii_ && cp932.size() == name_.size() &&
             std::equal(cp932.begin(), cp932.end(), name_.begin(),
                        [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
    }
    return !ascii_ && text::ToUpper(text::DecodeCp932(cp932)) == folded_;
  }
  bool Empty() const { return name_.empty(); }

 private:
  std::string name_;
  bool ascii_;
  std::string folded_;
};

// Every section of the given name, in file order.
std::vector<SectionBody> FindSections(const std::vector<IniLine>& lines, const NameMatcher& name) {
  std::vector<SectionBody> found;
  std::optional<SectionBody> current;
  if (name.Empty()) current = SectionBody{npos, 0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section) continue;
    if (current) {
      current->last = i;
      found.push_back(*current);
      current.reset();
    }
    if (name.Matches(lines[i].name)) current = SectionBody{i, i + 1, 0};
  }
  if (current) {
    current->last = lines.size();
    found.push_back(*current);
  }
  return found;
}

// Index of the first line of the key in the section, or npos.
std::size_t FindKey(const std::vector<IniLine>& lines, const SectionBody& body, const NameMatcher& key) {
  for (std::size_t i = body.first; i < body.last; ++i) {
    if (lines[i].kind == LineKind::Key && key.Matches(lines[i].name)) return i;
  }
  return npos;
}

// The raw value of the key: first section of the name, first key in it.
std::optional<std::string_view> FindValue(const std::vector<IniLine>& lines, std::string_view section,
                                          std::string_view key) {
  NameMatcher keyName(key);
  if (keyName.Empty()) return std::nullopt;
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section));
  if (bodies.empty()) return std::nullopt;
  std::size_t i = FindKey(lines, bodies.front(), keyName);
  if (i == npos) return std::nullopt;
  return lines[i].value;
}

// The value as the platform hands it back: up to a NUL, without enclosing
// quotes, at most kMaxValueBytes bytes.
std::string_view CleanValue(std::string_view v) {
  v = v.substr(0, v.find('\0'));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.size() > clsIniFile::kMaxValueBytes) {
    std::size_t cut = 0;
    while (cut < v.size()) {
      std::size_t n = CharLength(v, cut);
      if (cut + n > clsIniFile::kMaxValueBytes) break;
      cut += n;
    }
    v = v.substr(0, cut);
  }
  return v;
}

std::int32_t LeadingInteger(std::string_view v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  std::int64_t n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = std::min<std::int64_t>(n * 10 + (v[i] - '0'), std::int64_t{1} << 32);
  }
  if (negative) n = -n;
  n = std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(n);
}

bool IsOneLine(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == npos; }

// What goes before text inserted at pos so that it starts a line of its own.
std::string_view LineBreakBefore(std::string_view bytes, std::size_t pos) {
  if (pos == 0 || bytes[pos - 1] == '\n') return "";
  return bytes[pos - 1] == '\r' ? "\n" : "\r\n";
}

// Removes whole lines (with their line breaks); ranges must not overlap.
void EraseLines(std::string& bytes, std::vector<std::pair<std::size_t, std::size_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) bytes.erase(it->first, it->second - it->first);
}

}  // namespace

bool clsIniFile::ReadBytes(std::string& bytes) const {
  bytes.clear();
  std::error_code ec;
  if (fileName_.empty()) return false;
  if (!std::filesystem::exists(fileName_, ec)) return !ec;
  return ReadFileBytes(fileName_, bytes);
}

bool clsIniFile::WriteBytes(const std::string& bytes) const {
  // A file only its owner may read (the settings hold personal data) stays so.
  WriteOptions options;
  struct stat st {};
  if (::stat(fileName_.c_str(), &st) == 0) options.ownerOnly = (st.st_mode & 077) == 0;
  return WriteFileAtomic(fileName_, bytes, nullptr, options);
}

std::string clsIniFile::GetString(std::string_view strKey, std::string_view strDefault) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<IniLine> lines = ParseIni(bytes);
  std::optional<std::string_view> raw = FindValue(lines, section_, strKey);
  std::string_view value = raw ? CleanValue(*raw) : std::string_view();
  if (value.empty()) return std::string(strDefault);
  return text::DecodeCp932(value);
}

std::int32_t clsIniFile::GetInteger(std::string_view strKey, std::int32_t lngDefault) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<IniLine> lines = ParseIni(bytes);
  std::optional<std::string_view> raw = FindValue(lines, section_, strKey);
  if (!raw) return lngDefault;
  return LeadingInteger(CleanValue(*raw));
}

bool clsIniFile::SetString(std::string_view strKey, std::string_view strValue) const {
  std::string_view key = TrimSpace(strKey);
  std::string_view section = TrimSpace(section_);
  if (key.empty() || !IsOneLine(key) || key.find('=') != npos || key.front() == ';' || key.front() == '[') return false;
  if (section.empty() || !IsOneLine(section) || section.find(']') != npos) return false;
  if (!IsOneLine(strValue)) return false;
  std::string bytes;
  if (!ReadBytes(bytes)) return false;
  std::vector<IniLine> lines = ParseIni(bytes);
  std::string encodedValue = text::EncodeCp932(strValue);
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section));
  if (bodies.empty()) {
    std::string added = std::string(LineBreakBefore(bytes, bytes.size())) + "[" + text::EncodeCp932(section) + "]\r\n" +
                        text::EncodeCp932(key) + "=" + encodedValue + "\r\n";
    return WriteBytes(bytes + added);
  }
  const SectionBody& body = bodies.front();
  if (std::size_t i = FindKey(lines, body, NameMatcher(key)); i != npos) {
    // The key keeps its spelling in the file.
    std::string line = std::string(lines[i].name) + "=" + encodedValue;
    bytes.replace(lines[i].begin, lines[i].end - lines[i].begin, line);
    return WriteBytes(bytes);
  }
  std::size_t after = body.header;
  for (std::size_t i = body.first; i < body.last; ++i) {
    if (lines[i].kind != LineKind::Blank) after = i;
  }
  std::size_t pos = after == npos ? 0 : lines[after].next;
  std::string line = std::string(LineBreakBefore(bytes, pos)) + text::EncodeCp932(key) + "=" + encodedValue + "\r\n";
  bytes.insert(pos, line);
  return WriteBytes(bytes);
}

bool clsIniFile::DeleteKeyName(std::string_view strKey) const {
  std::string bytes;
  if (!ReadBytes(bytes)) return false;
  std::vector<IniLine> lines = ParseIni(bytes);
  NameMatcher key(strKey);
  if (key.Empty()) return true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const SectionBody& body : FindSections(lines, NameMatcher(section_))) {
    for (std::size_t i = body.first; i < body.last; ++i) {
      if (lines[i].kind == LineKind::Key && key.Matches(lines[i].name))
        ranges.emplace_back(lines[i].begin, lines[i].next);
    }
  }
  if (ranges.empty()) return true;
  EraseLines(bytes, ranges);
  return WriteBytes(bytes);
}

bool clsIniFile::DeleteSection(std::string_view strSection) const {
  std::string_view name = TrimSpace(strSection).empty() ? std::string_view(section_) : strSection;
  std::string bytes;
  if (!ReadBytes(bytes)) return false;
  std::vector<IniLine> lines = ParseIni(bytes);
  NameMatcher section(name);
  if (section.Empty()) return true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const SectionBody& body : FindSections(lines, section)) {
    std::size_t end = body.last > body.header + 1 ? lines[body.last - 1].next : lines[body.header].next;
    ranges.emplace_back(lines[body.header].begin, end);
  }
  if (ranges.empty()) return true;
  EraseLines(bytes, ranges);
  return WriteBytes(bytes);
}

int clsIniFile::EmnumSection(std::vector<std::string>& strSection) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<std::string> names;
  std::vector<std::string> folded;
  for (const IniLine& line : ParseIni(bytes)) {
    if (line.kind != LineKind::Section || line.name.empty()) continue;
    std::string name = text::DecodeCp932(line.name.substr(0, line.name.find('\0')));
    std::string key = text::ToUpper(name);
    if (std::find(folded.begin(), folded.end(), key) != folded.end()) continue;
    folded.push_back(std::move(key));
    names.push_back(std::move(name));
  }
  if (names.empty()) return 0;
  strSection = std::move(names);
  return static_cast<int>(strSection.size());
}

int clsIniFile::EnumSectionString(std::vector<std::string>& strSectionString) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<IniLine> lines = ParseIni(bytes);
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section_));
  std::vector<std::string> entries;
  if (!bodies.empty()) {
    for (std::size_t i = bodies.front().first; i < bodies.front().last; ++i) {
      if (lines[i].kind != LineKind::Key) continue;
      std::string_view value = lines[i].value.substr(0, lines[i].value.find('\0'));
      entries.push_back(text::DecodeCp932(lines[i].name) + "=" + text::DecodeCp932(value));
    }
  }
  if (entries.empty()) return 0;
  strSectionString = std::move(entries);
  return static_cast<int>(strSectionString.size());
}

}  // namespace velmora
