/*
 * Keeps a file's code page 932 bytes together with the line table parsed from them, so that each
 * lookup walks the parsed lines instead of reading the file again; values are decoded to UTF-8
 * only when asked for.
 */
#include "core/IniDocument.h"

#include <algorithm>

#include "core/Text.h"

namespace velmora {

ini::ReadStatus IniDocument::Load(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  const ini::ReadStatus status = ini::ReadIniBytes(file, bytes, error);
  // Any status other than Read assigns empty bytes, so content from an earlier load never survives
  // a failed one.
  Assign(status == ini::ReadStatus::Read ? std::move(bytes) : std::string());
  return status;
}

void IniDocument::Assign(std::string cp932Bytes) {
  bytes_ = std::move(cp932Bytes);
  // The lines hold views into bytes_, so they must be parsed after bytes_ is set and parsed again
  // whenever it changes.
  lines_ = ini::ParseIni(bytes_);
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> raw = ini::FindValue(lines_, section, key);
  if (!raw) return std::nullopt;
  return text::DecodeCp932(ini::CleanValue(*raw));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key, std::string_view strDefault) const {
  std::optional<std::string> v = Value(section, key);
  // Unlike Value, an empty value also falls back to the default.
  return v && !v->empty() ? *v : std::string(strDefault);
}

std::int32_t IniDocument::GetInteger(std::string_view section, std::string_view key, std::int32_t lngDefault) const {
  std::optional<std::string_view> raw = ini::FindValue(lines_, section, key);
  if (!raw) return lngDefault;
  // Digits are read straight from the code page 932 bytes without decoding; an empty value gives
  // the default, while "abc" gives 0.
  return ini::LeadingInteger(ini::CleanValue(*raw)).value_or(lngDefault);
}

bool IniDocument::HasSection(std::string_view section) const {
  // An empty name matches the keys before the first section, so that case is always reported
  // present, even for an empty document.
  return !ini::FindSections(lines_, ini::NameMatcher(section)).empty();
}

std::size_t IniDocument::SectionCount() const {
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [](const ini::IniLine& l) { return l.kind == ini::LineKind::Section; }));
}

}  // namespace velmora
