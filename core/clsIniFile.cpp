/*
 * Implements clsIniFile at the byte level. Each call reads the whole file into a string, ParseIni
 * turns it into line records holding byte offsets, name, value and kind, and FindSections and
 * FindKey pick out the lines the call concerns. Reads decode the chosen value from code page 932.
 * Writes edit the original byte string at those offsets and pass the result to WriteFileAtomic, so
 * lines the call does not touch keep their bytes. Nothing is kept between calls; reads treat an
 * unreadable file as empty, while writes stop and return false.
 */
#include "core/clsIniFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "core/AtomicFile.h"
#include "core/IniBytes.h"
#include "core/IniLines.h"
#include "core/Text.h"

namespace velmora {
namespace {

using ini::CleanValue;
using ini::FindKey;
using ini::FindSections;
using ini::FindValue;
using ini::IniLine;
using ini::LineKind;
using ini::NameMatcher;
using ini::npos;
using ini::ParseIni;
using ini::SectionBody;
using ini::TrimSpace;

// The view is built with an explicit length of 3 so that the NUL is part of the searched set; a
// bare literal would end at the NUL.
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

// The output is cleared first, so a failed read leaves it empty. An empty file name fails. Of the
// read statuses only Unreadable fails; any other, a missing file included, counts as success,
// which lets SetString create a new file.
bool clsIniFile::ReadBytes(std::string& bytes) const {
  bytes.clear();
  if (fileName_.empty()) return false;
  std::string error;
  return ini::ReadIniBytes(fileName_, bytes, error) != ini::ReadStatus::Unreadable;
}

bool clsIniFile::WriteBytes(const std::string& bytes) const {
  // A file only its owner may read (the settings hold personal data) stays so.
  WriteOptions options;
  // When stat fails, for example for a file not yet created, the default options are used.
  // Otherwise ownerOnly is set only when no group or other permission bit is set.
  struct stat st {};
  if (::stat(fileName_.c_str(), &st) == 0) options.ownerOnly = (st.st_mode & 077) == 0;
  return WriteFileAtomic(fileName_, bytes, nullptr, options);
}

std::string clsIniFile::GetString(std::string_view strKey, std::string_view strDefault) const {
  std::string bytes;
  // The result is not checked: an unreadable file leaves bytes empty, and the default comes back.
  ReadBytes(bytes);
  std::vector<IniLine> lines = ParseIni(bytes);
  std::optional<std::string_view> raw = FindValue(lines, section_, strKey);
  // A value that is empty after CleanValue is treated like a missing key.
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
  // value_or turns a nullopt from LeadingInteger into the default; an empty value such as "C="
  // gives the default this way, while "abc" gives 0.
  return ini::LeadingInteger(CleanValue(*raw)).value_or(lngDefault);
}

bool clsIniFile::SetString(std::string_view strKey, std::string_view strValue) const {
  std::string_view key = TrimSpace(strKey);
  std::string_view section = TrimSpace(section_);
  // A key starting with ';' would read back as a comment and one starting with '[' as a section
  // header, so both are refused, as is an '=' that would split the key.
  if (key.empty() || !IsOneLine(key) || key.find('=') != npos || key.front() == ';' || key.front() == '[') return false;
  // The section must be non-empty and free of ']', which would end the header early; the implicit
  // section "" can be read but never written.
  if (section.empty() || !IsOneLine(section) || section.find(']') != npos) return false;
  if (!IsOneLine(strValue)) return false;
  std::string bytes;
  // Only an unreadable file stops here; a missing file continues with empty bytes and is created
  // by the write.
  if (!ReadBytes(bytes)) return false;
  std::vector<IniLine> lines = ParseIni(bytes);
  std::string encodedValue = text::EncodeCp932(strValue);
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section));
  // With no matching section, a new header and the key are appended at the end, after a line break
  // if the last line lacks one.
  if (bodies.empty()) {
    std::string added = std::string(LineBreakBefore(bytes, bytes.size())) + "[" + text::EncodeCp932(section) + "]\r\n" +
                        text::EncodeCp932(key) + "=" + encodedValue + "\r\n";
    return WriteBytes(bytes + added);
  }
  // Only the first matching section is edited, matching what reads see.
  const SectionBody& body = bodies.front();
  if (std::size_t i = FindKey(lines, body, NameMatcher(key)); i != npos) {
    // The key keeps its spelling in the file.
    std::string line = std::string(lines[i].name) + "=" + encodedValue;
    // Replacing from begin to end leaves the line's own break in place, so an LF line stays LF.
    bytes.replace(lines[i].begin, lines[i].end - lines[i].begin, line);
    return WriteBytes(bytes);
  }
  // Otherwise the key goes after the section's last non-blank line, so blank lines that separate
  // it from the next section stay below the new key. Starting from the header index puts the key
  // straight after the header when the section is empty.
  std::size_t after = body.header;
  for (std::size_t i = body.first; i < body.last; ++i) {
    if (lines[i].kind != LineKind::Blank) after = i;
  }
  // next is the offset where the following line starts; when no line was found the key goes at
  // offset 0.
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
  // An empty matcher leaves nothing to delete, so the call succeeds without touching the file.
  if (key.Empty()) return true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  // Unlike SetString, every matching copy of the section is searched, so copies of the key in
  // later copies of the section are removed too.
  for (const SectionBody& body : FindSections(lines, NameMatcher(section_))) {
    for (std::size_t i = body.first; i < body.last; ++i) {
      if (lines[i].kind == LineKind::Key && key.Matches(lines[i].name))
        ranges.emplace_back(lines[i].begin, lines[i].next);
    }
  }
  // When nothing matched, the file is not rewritten.
  if (ranges.empty()) return true;
  EraseLines(bytes, ranges);
  return WriteBytes(bytes);
}

bool clsIniFile::DeleteSection(std::string_view strSection) const {
  // A blank argument falls back to the current section; a non-blank one goes to the matcher
  // untrimmed.
  std::string_view name = TrimSpace(strSection).empty() ? std::string_view(section_) : strSection;
  std::string bytes;
  if (!ReadBytes(bytes)) return false;
  std::vector<IniLine> lines = ParseIni(bytes);
  NameMatcher section(name);
  if (section.Empty()) return true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const SectionBody& body : FindSections(lines, section)) {
    // When the body has lines, the range runs to the start of the line after the body's last line;
    // for an empty section only the header line goes. Example: "[B]\r\nk=4\r\n" is removed whole.
    std::size_t end = body.last > body.header + 1 ? lines[body.last - 1].next : lines[body.header].next;
    ranges.emplace_back(lines[body.header].begin, end);
  }
  if (ranges.empty()) return true;
  EraseLines(bytes, ranges);
  return WriteBytes(bytes);
}

// Collects distinct section names. Duplicates are found by comparing the uppercased decoded names,
// so "[one]" after "[One]" is dropped and the first spelling kept.
int clsIniFile::EmnumSection(std::vector<std::string>& strSection) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<std::string> names;
  std::vector<std::string> folded;
  for (const IniLine& line : ParseIni(bytes)) {
    // Empty names such as "[]" are skipped.
    if (line.kind != LineKind::Section || line.name.empty()) continue;
    // The raw name is cut at its first NUL before decoding.
    std::string name = text::DecodeCp932(line.name.substr(0, line.name.find('\0')));
    std::string key = text::ToUpper(name);
    if (std::find(folded.begin(), folded.end(), key) != folded.end()) continue;
    folded.push_back(std::move(key));
    names.push_back(std::move(name));
  }
  // The caller's vector is replaced only when at least one name was found.
  if (names.empty()) return 0;
  strSection = std::move(names);
  return static_cast<int>(strSection.size());
}

int clsIniFile::EnumSectionString(std::vector<std::string>& strSectionString) const {
  std::string bytes;
  ReadBytes(bytes);
  std::vector<IniLine> lines = ParseIni(bytes);
  // Only the first copy of the current section is listed.
  std::vector<SectionBody> bodies = FindSections(lines, NameMatcher(section_));
  std::vector<std::string> entries;
  if (!bodies.empty()) {
    for (std::size_t i = bodies.front().first; i < bodies.front().last; ++i) {
      if (lines[i].kind != LineKind::Key) continue;
      // Values are cut at their first NUL; a key with an empty value still gives "key=".
      std::string_view value = lines[i].value.substr(0, lines[i].value.find('\0'));
      entries.push_back(text::DecodeCp932(lines[i].name) + "=" + text::DecodeCp932(value));
    }
  }
  if (entries.empty()) return 0;
  strSectionString = std::move(entries);
  return static_cast<int>(strSectionString.size());
}

}  // namespace velmora
