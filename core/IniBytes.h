#pragma once
// The bytes of an INI-style file as the readers take them: code page 932.
// A file an editor saved as UTF-16 (with its byte-order mark) or as UTF-8
// with a byte-order mark is converted; a trailing ^Z (end-of-file mark of
// old editors) is dropped. Only a regular file of at most kMaxIniBytes is
// read (core/RegularFile.h): a link, a device, a FIFO or a huge file is
// refused, never read to its end nor waited on.

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/RegularFile.h"

namespace velmora::ini {

inline constexpr std::size_t kMaxIniBytes = filelimit::kIniFile;

enum class ReadStatus { Missing, Read, Unreadable };

// Read: `bytes` holds the file in code page 932. Missing: no such file
// (bytes empty). Unreadable: `error` says why (in Japanese, for the user).
ReadStatus ReadIniBytes(const std::filesystem::path& file, std::string& bytes, std::string& error);

// The conversions ReadIniBytes applies to the raw bytes; false (with
// `error`) when a UTF-16 text is cut or broken.
bool NormalizeIniBytes(std::string& bytes, std::string& error);

}  // namespace velmora::ini
