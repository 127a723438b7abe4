#pragma once
// Member headers of LZH (LHA) archives. An archive is a row of members,
// each a header followed by its packed data, closed by a single 0 byte.
// All numbers are little-endian.
//
// Level 0 and 1 (read only):
//   0 size of the base header - 2 (1 byte)   1 checksum: byte sum of the rest
//   2 method "-lh5-"   7 packed size (4)   11 original size (4)
//   15 MS-DOS date and time, local (4)   19 attribute   20 level
//   21 name length n   22 name   22+n CRC-16 of the data (2)
//   level 1 goes on: OS id (1), size of the first extended header (2); its
//   packed size counts the extended headers, which come before the data.
// Level 2 (written and read):
//   0 size of the whole header (2)   2 method   7 packed size (4)
//   11 original size (4)   15 modification time, Unix seconds (4)
//   19 0x20   20 level 2   21 CRC-16 of the data (2)   23 OS id
//   24 size of the first extended header (2), then the extended headers
// Level 3 (read only): like level 2 with 4-byte header sizes.
//
// An extended header is: type (1), data, size of the next one (the size
// counts all three parts; 0 ends the chain). Types used here: 0x00 CRC-16
// of the whole header (computed with this field 0), 0x01 file name, 0x02
// folder name (0xFF between folders), 0x42 64-bit sizes, 0x54 Unix time.
// A level-2 header whose size would end in a 0 byte could be taken for the
// end mark; such a header gets a Unix time header more, which makes it
// 7 bytes longer (a padding byte, the other way out, is not skipped by
// every reader).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct LzhMember {
  std::string name;    // UTF-8, folders separated by "/"
  std::string method;  // "-lh5-", "-lh0-", "-lhd-" (a folder) ...
  std::uint64_t packedSize = 0;
  std::uint64_t originalSize = 0;
  std::int64_t modified = 0;  // Unix seconds
  std::uint16_t crc = 0;      // CRC-16 of the original data
  int level = 0;
  char os = 0;
  // Where the member lies in the archive: header start, data start, end.
  std::size_t offset = 0;
  std::size_t dataOffset = 0;
  std::size_t end = 0;
};

class LzhHeader {
 public:
  // The OS id written in new headers: 'W', Windows NT. (Readers treat 'M',
  // MS-DOS, as a hint to lower the case of names without small letters.)
  static constexpr char kOsId = 'W';

  // Reads the header at `offset` (which must lie inside the archive): 1 with
  // the member, 0 at the end mark, -1 when it is damaged (error says why).
  static int Read(std::string_view archive, std::size_t offset, LzhMember& member, std::string* error = nullptr);
  // The same where `archive` holds only the first bytes of an archive of
  // archiveSize bytes (at least archive.size()): the header must lie in
  // them, its data may lie beyond.
  static int Read(std::string_view archive, std::size_t offset, LzhMember& member, std::string* error,
                  std::uint64_t archiveSize);

  // A level-2 header for the member (its name, without folders, is stored in
  // code page 932). Empty when the name does not fit a header.
  static std::string WriteLevel2(const LzhMember& member);
};

}  // namespace velmora
