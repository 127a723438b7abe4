#pragma once
// LZH (LHA) archives as the day archive needs them: listing, adding files
// with the "a" command's meaning, and checking members by unpacking them.
//
// New members get level-2 headers (LzhHeader.h) and are packed with -lh5-
// (Lh5Encoder.h), or stored as -lh0- when packing would not make them
// smaller. Names are stored in code page 932. Members already in the archive
// are copied as they are, header and packed data, never repacked.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "automation/LzhHeader.h"

namespace velmora {

class LzhArchive {
 public:
  // Reads the member list of archive bytes; false (and why) when the
  // archive is damaged, including any member whose data run past its end.
  static bool ReadDirectory(std::string_view archive, std::vector<LzhMember>& members, std::string* error = nullptr);
  // The same for an archive file.
  static bool List(const std::filesystem::path& archive, std::vector<LzhMember>& members, std::string* error = nullptr);

  // Adds the files under their own names (no folders), creating the archive
  // when it does not exist. A member of the same name (letter case aside)
  // is replaced in its place; new ones go to the end; all others stay as
  // they are. All or nothing: when a file cannot be read or the existing
  // archive is damaged, the archive is left as it was.
  static bool Add(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
                  std::string* error = nullptr);
  // Every file directly in the folder ("*.*"), in name order; the archive
  // itself is skipped when it lies there. A missing or empty folder is a
  // failure that leaves the archive alone.
  static bool AddFolder(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::string* error = nullptr);

  // One member, header and data, for the given name, content and time.
  static std::string PackMember(std::string_view nameUtf8, std::string_view data, std::int64_t modified);

  // Unpacks a member (-lh0-, -lh4- .. -lh7-) and checks its CRC.
  static bool Extract(std::string_view archive, const LzhMember& member, std::string& data,
                      std::string* error = nullptr);
};

}  // namespace velmora
