#pragma once
// An INI-style file read and parsed once, for a reader that asks many keys
// (the settings file): the same rules as clsIniFile (core/IniLines.h), without
// reading the file again for every key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniBytes.h"
#include "core/IniLines.h"

namespace velmora {

class IniDocument {
 public:
  // An empty document (every key missing).
  IniDocument() = default;
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;

  // Replaces the content by the file's (ini::ReadIniBytes); a missing or
  // unreadable file leaves the document empty.
  ini::ReadStatus Load(const std::filesystem::path& file, std::string& error);
  // Replaces the content by code page 932 bytes.
  void Assign(std::string cp932Bytes);

  // The value (UTF-8) as clsIniFile::GetString gives it: nullopt when the key
  // is missing, empty when its value is.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view strDefault) const;
  // As clsIniFile::GetInteger: the default when the key is missing or empty.
  std::int32_t GetInteger(std::string_view section, std::string_view key, std::int32_t lngDefault) const;
  bool HasSection(std::string_view section) const;
  // Number of section lines (any name).
  std::size_t SectionCount() const;

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<ini::IniLine> lines_;
};

}  // namespace velmora
