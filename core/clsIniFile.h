#pragma once
// Keys of an INI-style text file, read and written the way the Windows
// private-profile functions do, so that files written by either read the
// same:
//
//   ; a comment line (leading spaces allowed)
//   [Section]            section names and keys ignore letter case
//   Key = value          spaces around "=" and at the line's ends are dropped;
//                        a value in matching '...' or "..." loses its quotes
//
// Files are code page 932 with CR LF (LF or CR alone ends a line too; a file
// an editor saved as UTF-16 with its byte-order mark is read as well, and a
// trailing ^Z is dropped); values come back as UTF-8. Keys before the first
// section belong to the section "". When a section or a key appears twice,
// reads see the first one only. A file over 1 MB or one that is not a
// regular file reads as empty and is never written (core/IniBytes.h).
//
// An instance is bound to one file and one current section and holds nothing
// else: every call reads the file anew, and every change rewrites it
// atomically, keeping every other line byte for byte. A reader that asks
// many keys of one file reads it once with IniDocument.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class clsIniFile {
 public:
  // The longest value handed back, in code page 932 bytes; longer values are
  // cut at a character boundary.
  static constexpr std::size_t kMaxValueBytes = 32767;

  clsIniFile() = default;
  explicit clsIniFile(std::filesystem::path strNewFileName, std::string strNewValue = {})
      : fileName_(std::move(strNewFileName)), section_(std::move(strNewValue)) {}

  void SetFileName(std::filesystem::path strNewFileName) { fileName_ = std::move(strNewFileName); }
  const std::filesystem::path& FileName() const { return fileName_; }
  void SetSection(std::string strNewValue) { section_ = std::move(strNewValue); }
  const std::string& Section() const { return section_; }

  // The value; strDefault when the key is missing or its value is empty.
  std::string GetString(std::string_view strKey, std::string_view strDefault) const;
  // The leading decimal digits of the value (blanks, even inside its quotes,
  // then an optional sign), saturated to 32 bits; 0 when the value is not a
  // number; lngDefault when the key is missing or its value is empty.
  std::int32_t GetInteger(std::string_view strKey, std::int32_t lngDefault) const;

  // Writes Key=value into the current section, creating the file, the section
  // and the key as needed. False when the write failed or when the key,
  // value or section cannot be written as one line (empty key or section,
  // line breaks, "=" in the key, "]" in the section).
  bool SetString(std::string_view strKey, std::string_view strValue) const;
  // Removes the key (every copy of it) from the current section. False only
  // when the file could not be rewritten.
  bool DeleteKeyName(std::string_view strKey) const;
  // Removes the section (every copy of it) with its lines; empty = the
  // current section. False only when the file could not be rewritten.
  bool DeleteSection(std::string_view strSection = {}) const;

  // Section names in file order, each once. Returns their number; with none
  // the array is left as it was.
  int EmnumSection(std::vector<std::string>& strSection) const;
  // "key=value" lines of the current section (comments left out). Returns
  // their number; with none the array is left as it was.
  int EnumSectionString(std::vector<std::string>& strSectionString) const;

 private:
  bool ReadBytes(std::string& bytes) const;
  bool WriteBytes(const std::string& bytes) const;

  std::filesystem::path fileName_;
  std::string section_;
};

}  // namespace velmora
